"""Interface pieces: rect transforms, images, labels, panels, buttons and the task prompt."""

import functools
import json
import os

from .writer import ROOT
from .nodes import node


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def ui(name, rt, components=None, children=None, active=True, scale=None, rot=None):
    return node(name, [rt] + (components or []), children, active=active, scale=scale, rot=rot, layer=5)


def image(color, raycast=True, **kw):
    c = {"type": "Image", "color": color}
    if not raycast:
        c["raycastTarget"] = False
    c.update(kw)
    return c


def label(text, size, color="#ffffff", align="MiddleCenter", bold=False, term=None):
    comps = [{"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": color,
              "raycastTarget": False}]
    if bold:
        comps[0]["fontStyle"] = "Bold"
    if term:
        comps.append({"type": "LocalizedText", "term": term})
    return comps


def text_node(name, rt, text, size, color="#ffffff", align="MiddleCenter", bold=False, term=None, **kw):
    return ui(name, rt, label(text, size, color, align, bold, term), **kw)


PROMPT_FONT = 54
PROMPT_SCALE = 0.0026


@functools.cache
def _terms():
    try:
        with open(os.path.join(ROOT, "localization", "Main.json"), encoding="utf-8") as f:
            return json.load(f)["terms"]
    except (OSError, ValueError, KeyError):
        return {}


def _term_texts(term):
    return list(_terms().get(term, {}).values())


def prompt_width(term, text):
    """Canvas units that hold the prompt on one line in every language of its term."""
    def width(t):
        # Bold Latin letters run about 0.56 em at this size, CJK characters a full em.
        return sum(PROMPT_FONT if ord(ch) > 0x2e80 else PROMPT_FONT * 0.56 for ch in t)
    longest = max([width(text)] + [width(t) for t in _term_texts(term)])
    return int(min(max(longest + 70, 420), 980))


def task_prompt(text, term, pos, width=None, name="Canvas", active=True, rot=None, scale=PROMPT_SCALE):
    """The start prompt over a task: a dark plate with a yellow rim and what to do, on one line
    (`width` is the least it takes)."""
    return node(name, [{"type": "Canvas", "renderMode": "WorldSpace", "raycastable": False},
                       {"type": "RectTransform", "sizeDelta": [max(width or 0, prompt_width(term, text)), 110]}],
                pos=pos, rot=rot, scale=scale, layer=5, active=active, children=[
        ui("Back", stretch(), [rounded("#1e2633d0", 34, raycast=False)]),
        ui("Rim", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 8), size=(-56, 10)), [rounded("#ffd23f", 5, raycast=False)]),
        text_node("Label", stretch(10), text, PROMPT_FONT, bold=True, term=term),
    ])


# ---------------------------------------------------------------- the interface's look
# Every panel and button is a rounded face over a soft shadow that falls a little below it, and every
# label is DejaVu Sans (bold for anything the player reads at a glance). The rounded shapes are two
# generated textures drawn sliced, so one pair serves every size and corner radius.

ROUND_PX = 24                      # corner radius of the rounded textures, in pixels
FACE_SPRITE = "gen:round:%d" % ROUND_PX
SHADOW_SOFT_PX = 6
SHADOW_SPRITE = "gen:round:%d:%d" % (ROUND_PX, SHADOW_SOFT_PX)
RADIUS = 28                        # canvas units, the usual corner
DROP = 5                           # how far a shadow falls below its face
SHADOW = "#0000004c"
INK = "#33404f"                    # text on light faces
INK_SOFT = "#5b6673"               # secondary text on light faces, still 5:1 on white


def _slice_scale(radius):
    return round(radius / float(ROUND_PX), 4)


def rounded(color, radius=RADIUS, raycast=True, **kw):
    """An image of a rounded rectangle with corners of `radius` canvas units."""
    look = {"sprite": FACE_SPRITE, "imageType": "Sliced", "sliceScale": _slice_scale(radius)}
    look.update(kw)  # a filled bar stays filled, and keeps its rounded ends
    return image(color, raycast, **look)


def shadow_image(radius=RADIUS, color=SHADOW, raycast=True):
    """The soft shadow of a face of `radius` that fills the rectangle of `face_rect`."""
    return image(color, raycast, sprite=SHADOW_SPRITE, imageType="Sliced", sliceScale=_slice_scale(radius))


def face_inset(radius=RADIUS):
    """Canvas units from a shadowed element's edge to its face."""
    return round((SHADOW_SOFT_PX + 1) * radius / float(ROUND_PX), 2)


def face_rect(radius=RADIUS, drop=DROP, inset=0):
    """The face inside an element whose own image is its shadow: lifted by `drop`, so the shadow shows below."""
    i = face_inset(radius) + inset
    return rect((0, 0), (1, 1), pos=(0, drop), size=(-2 * i, -2 * i))


def shadow_rect(radius=RADIUS, drop=DROP):
    """A child shadow under a face that fills its parent: larger by the shadow's margin, fallen by `drop`."""
    i = face_inset(radius)
    return rect((0, 0), (1, 1), pos=(0, -drop), size=(2 * i, 2 * i))


def outlined(name, rt, rim, fill, width=5, radius=RADIUS, children=None, components=None, **kw):
    """A rounded face with a rim of another colour (our hint labels: dark with a yellow edge)."""
    inner = max(radius - width, 2)
    return ui(name, rt, [rounded(rim, radius, raycast=False)] + (components or []),
              [ui("Back", stretch(width), [rounded(fill, inner, raycast=False)])] + (children or []), **kw)


def face(color, radius=RADIUS, inset=0):
    """The face of a shadowed element, lit a little from above: a faint light band over its upper half."""
    shine = max(radius - 6, 4)
    return ui("Face", face_rect(radius, inset=inset), [rounded(color, radius, raycast=False)], children=[
        ui("Shine", rect((0, 0.5), (1, 1), pos=(0, -6), size=(-12, -6)), [rounded("#ffffff1f", shine, raycast=False)])])


def panel(name, rt, color, children=None, border=None, border_width=None, radius=RADIUS, **kw):
    """A rounded face with a soft shadow below it, the look of our banners (`border` and `border_width`
    are from the flat look and no longer drawn)."""
    return ui(name, rt, [shadow_image(radius)], [face(color, radius)] + (children or []), **kw)


def button(name, rt, color, text, size=56, term=None, calls=None, interactable=True, extra=None, radius=RADIUS,
           text_color="#ffffff", **kw):
    comps = [shadow_image(radius)]
    b = {"type": "Button", "targetGraphic": "Face"}
    if not interactable:
        b["interactable"] = False
    if calls:
        b["onClickCalls"] = calls
    comps.append(b)
    comps += extra or []
    kids = [face(color, radius), text_node("Label", face_rect(radius, inset=8), text, size, text_color, bold=True,
                                           term=term)]
    return ui(name, rt, comps, kids, **kw)


def skip_button():
    """Skip for a rewarded advertisement: usable only while one is ready, spinning "AdLoad" meanwhile."""
    b = button("SkipBtn", rect((1, 0), pivot=(1, 0), pos=(-40, 70), size=(380, 140)), "#2f3b52", "Skip with an ad",
               44, term="Menu/SkipAd", extra=[{"type": "CanvasGroup", "alpha": 0}, {"type": "AdButtonStatus"}])
    b["children"].append({"prefab": "AdLoad"})
    return b


def call(target, component, method):
    return {"target": target, "component": component, "method": method}
