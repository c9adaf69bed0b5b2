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
        ui("Back", stretch(), [image("#1e2633d0", raycast=False)]),
        ui("Rim", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 10)), [image("#ffd23f", raycast=False)]),
        text_node("Label", stretch(10), text, PROMPT_FONT, bold=True, term=term),
    ])


def panel(name, rt, color, children=None, border="#00000040", border_width=6, **kw):
    """A coloured rectangle with a darker rim, the look of our buttons and banners."""
    kids = [ui("Face", stretch(border_width), [image(color, raycast=False)])] + (children or [])
    return ui(name, rt, [image(border)], kids, **kw)


def button(name, rt, color, text, size=56, term=None, calls=None, interactable=True, extra=None, **kw):
    comps = [image("#00000050")]
    b = {"type": "Button", "targetGraphic": "Face"}
    if not interactable:
        b["interactable"] = False
    if calls:
        b["onClickCalls"] = calls
    comps.append(b)
    comps += extra or []
    kids = [ui("Face", stretch(6), [image(color, raycast=False)]),
            text_node("Label", stretch(12), text, size, bold=True, term=term)]
    return ui(name, rt, comps, kids, **kw)


def skip_button():
    """Skip for a rewarded advertisement: usable only while one is ready, spinning "AdLoad" meanwhile."""
    b = button("SkipBtn", rect((1, 0), pivot=(1, 0), pos=(-40, 70), size=(380, 140)), "#2f3b52", "Skip with an ad",
               44, term="Menu/SkipAd", extra=[{"type": "CanvasGroup", "alpha": 0}, {"type": "AdButtonStatus"}])
    b["children"].append({"prefab": "AdLoad"})
    return b


def call(target, component, method):
    return {"target": target, "component": component, "method": method}
