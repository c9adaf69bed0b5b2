#!/usr/bin/env python3
"""Writes the game's scene content: the scene list, the loading scene, the
level base prefab, the forty level rooms, the hand's animator, the sound
table, the camera blends and the room materials. (The build scene is the
decoration screen's own, content/scenes/Build.json.)

Everything is built from a few helpers (UI elements, primitive models, and
furniture and hands on meshes generated into content/meshes/props) so the
scenes stay consistent; the output is plain scene JSON
(docs/scene-format.md) that can be read and edited, but edits belong here:
run again after a change.

Run from the repository root: python3 tools/make_content.py
"""

import functools
import json
import math
import os
import random
import shutil
import sys

import meshgen

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
LEVELS = 40

# Physics layer of the hands: photograph cameras leave it out.
HAND_LAYER = 8
NO_HANDS = -1 & ~(1 << HAND_LAYER)

SKIN = "#f2c9a0"
SLEEVE = "#3f6fb5"

# Room textures, one per cycle of the level list; the first is used until the first cycle ends.
ROOM_TEXTURES = [
    "gen:stripes:#f1e4c8:#e2cfa8:14",         # cream wallpaper
    "gen:checker:#d3e7ee:#b4d0dc:8",          # pale blue tiles
    "gen:noise:#dbe9c8:#b3cd9b:6:7",          # sage plaster
    "gen:stripes:#f5d7d2:#e6b9b2:10:h",       # rose bands
]


# ---------------------------------------------------------------- output

def r(v):
    """Rounds floats so the files read cleanly."""
    if isinstance(v, float):
        v = round(v, 4)
        return int(v) if v == int(v) and abs(v) < 1e9 else v
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, dict):
        return {k: r(x) for k, x in v.items()}
    return v


def fmt(v, indent=0, width=118):
    compact = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if indent + len(compact) <= width or not isinstance(v, (dict, list)) or not v:
        return compact
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + fmt(x, indent + 2, width).lstrip()
                 for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + fmt(x, indent + 2, width) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(fmt(r(data)) + "\n")


# ---------------------------------------------------------------- nodes

def node(name, components=None, children=None, pos=None, rot=None, scale=None, active=True, tag=None, layer=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if not active:
        n["active"] = False
    if pos is not None:
        n["position"] = list(pos)
    if rot is not None:
        n["rotation"] = list(rot)
    if scale is not None:
        n["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, scale]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mat(color):
    return "gen:lit:" + color


def model(name, kind, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, material=None, layer=None, **kw):
    """One primitive mesh; `kind` is cube, sphere, cylinder, capsule, plane or quad."""
    comp = {"type": "MeshRenderer", "mesh": "primitive:" + kind, "materials": [material or mat(color)]}
    return node(name, [comp], pos=pos, rot=rot, scale=scale, layer=layer, **kw)


# Meshes of the room's furniture and the hands, one file per shape and size; rewritten on each run.
PROP_MESHES = "meshes/props"
_props_written = set()


def _mm(v):
    return str(int(round(v * 1000)))


def shape(name, key, build, color="", pos=(0, 0, 0), rot=None, material=None, active=True, children=None):
    """A node drawing the generated mesh `key` (built by `build()` the first time it is asked for)."""
    rel = "%s/%s.obj" % (PROP_MESHES, key)
    if rel not in _props_written:
        meshgen.write_obj(rel, build(), key)
        _props_written.add(rel)
    comp = {"type": "MeshRenderer", "mesh": rel, "materials": [material or mat(color)]}
    return node(name, [comp], children, pos=pos, rot=rot, active=active)


def rbox(name, size, color, pos=(0, 0, 0), radius=0.02, rot=None, material=None, steps=None):
    """A box with rounded edges, centred on `pos`; small roundings get fewer steps."""
    radius = min([radius] + [v / 2 for v in size])
    if steps is None:
        steps = 1 if radius < 0.012 else 2
    key = "Box_%s_r%s_%d" % ("x".join(_mm(v) for v in size), _mm(radius), steps)
    return shape(name, key, lambda: meshgen.rounded_box(size, radius=radius, steps=steps), color, pos, rot, material)


def clear_prop_meshes():
    shutil.rmtree(os.path.join(ROOT, PROP_MESHES), ignore_errors=True)
    _props_written.clear()


def on_layer(n, layer):
    """Puts a subtree on one layer."""
    n["layer"] = layer
    for c in n.get("children", []):
        on_layer(c, layer)
    return n


def casting_no_shadows(n):
    """Takes a subtree's meshes out of the shadow map (what moves with the player's view)."""
    for c in n.get("components") or []:
        if c.get("type") in ("MeshRenderer", "SkinnedMeshRenderer"):
            c["castShadows"] = False
    for c in n.get("children", []):
        casting_no_shadows(c)
    return n


# ---------------------------------------------------------------- UI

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


def write_png(rel, size, pixel):
    """An RGBA PNG of size x size; pixel(x, y) gives (r, g, b, a) in 0..255, y down."""
    import struct
    import zlib
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw.extend(pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def _capsule(px, py, ax, ay, bx, by, radius):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - radius


def _ink(dist, fill, rim=(30, 38, 51), width=5.0):
    """A shape of signed distance `dist` filled with `fill` inside a dark rim, edges smoothed over a pixel."""
    outer = max(0.0, min(1.0, 0.5 - (dist - width)))
    inner = max(0.0, min(1.0, 0.5 - dist))
    if outer <= 0:
        return (0, 0, 0, 0)
    return tuple(int(round(rim[i] + (fill[i] - rim[i]) * inner)) for i in range(3)) + (int(round(255 * outer)),)


def hint_icons():
    """The first level's hint pictures: a pointing hand (fingertip at 44 % across, 6 % down), a ring, an arrow."""
    def hand(x, y):
        d = min(_capsule(x, y, 70, 22, 70, 96, 13),              # index finger, up
                _capsule(x, y, 92, 80, 92, 100, 12),             # folded fingers
                _capsule(x, y, 113, 86, 113, 104, 11),
                _capsule(x, y, 132, 94, 130, 108, 10),
                _capsule(x, y, 52, 118, 38, 94, 12),             # thumb
                _capsule(x, y, 80, 118, 112, 122, 28))           # palm
        return _ink(d, (255, 255, 255))

    def ring(x, y):
        d = abs(math.hypot(x - 80, y - 80) - 66) - 6
        a = max(0.0, min(1.0, 0.5 - d))
        return (255, 255, 255, int(round(255 * a)))

    def arrow(x, y):
        d = min(_capsule(x, y, 40, 26, 96, 80, 12), _capsule(x, y, 40, 134, 96, 80, 12))
        return _ink(d, (255, 211, 63))

    write_png("icons/HintHand.png", 160, hand)
    write_png("icons/HintRing.png", 160, ring)
    write_png("icons/HintArrow.png", 160, arrow)


# ---------------------------------------------------------------- the hand

def finger(name, x, length, curl, y=0.055, thick=0.021):
    """A finger in two bones: the animator curls it at the knuckle, the tip keeps a slight bend;
    a nail on the back (the side the camera sees)."""
    r, first = thick / 2, length * 0.56
    tip = shape("Tip", "HandTip_%s_%s" % (_mm(length), _mm(thick)),
                lambda: meshgen.merged(meshgen.capsule(r * 0.94, length - first + r, 12, 3),
                                       meshgen.sphere(r * 0.62, 10, 5, squash=(1, 1.15, 0.35))
                                       .moved((0, length - first - r * 0.1, -r * 0.72))),
                SKIN, pos=(0, first - r * 0.6, 0), rot=(16, 0, 0))
    return node(name, pos=(x, y, 0), rot=(curl, 0, 0), children=[
        shape("Bone", "HandBone_%s_%s" % (_mm(first), _mm(thick)), lambda: meshgen.capsule(r, first + r * 0.4, 12, 3),
              SKIN, pos=(0, -r * 0.4, 0)), tip])


FINGERS = [("Index", -0.036, 0.066), ("Middle", -0.012, 0.072), ("Ring", 0.012, 0.067), ("Pinky", 0.035, 0.054)]


def tools():
    """The ten tools, each held at its grip (the node's origin), handle along Y."""
    wood, steel = "#8d5a2b", "#9aa4ab"
    spray = {"type": "ParticleEffect", "duration": 1, "loop": True, "startLifetime": 0.45, "startSpeed": 3.2,
             "startSize": 0.035, "startColor": [0.55, 0.8, 1, 0.9], "endAlpha": 0, "gravity": 0.6,
             "emissionRate": 70, "shape": "Cone", "shapeRadius": 0.01, "shapeAngle": 7, "playOnAwake": False}
    return [
        node("Hammer", active=False, children=[
            model("Handle", "cylinder", wood, pos=(0, 0.03, 0), scale=(0.018, 0.1, 0.018)),
            rbox("Head", (0.12, 0.042, 0.042), "#6f7a80", (0, 0.13, 0), 0.0126),
            rbox("Claw", (0.04, 0.02, 0.036), "#5d666b", (0.07, 0.14, 0), 0.006, rot=(0, 0, 25))]),
        node("Clip", active=False, children=[
            rbox("ArmA", (0.012, 0.17, 0.014), steel, (-0.013, 0.08, 0), 0.0036, rot=(0, 0, -5)),
            rbox("ArmB", (0.012, 0.17, 0.014), steel, (0.013, 0.08, 0), 0.0036, rot=(0, 0, 5)),
            rbox("Grip", (0.045, 0.05, 0.02), "#d8463c", (0, 0.0, 0), 0.006),
            model("TipA", "sphere", "#d8463c", pos=(-0.022, 0.165, 0), scale=0.018),
            model("TipB", "sphere", "#d8463c", pos=(0.022, 0.165, 0), scale=0.018)]),
        node("Broom", active=False, rot=(0, 0, -12), children=[
            # Child 0: the web a swept cobweb leaves on the bristles; the spider web task shows it.
            model("Web", "sphere", "", pos=(0, 0.52, -0.01), scale=(0.17, 0.1, 0.06), active=False,
                  material="gen:transparent:#f4f4f4d0"),
            model("Stick", "cylinder", "#c9a15f", pos=(0, 0.12, 0), scale=(0.014, 0.3, 0.014)),
            rbox("Band", (0.1, 0.03, 0.04), "#c0392b", (0, 0.42, 0), 0.009),
            rbox("Bristles", (0.14, 0.1, 0.035), "#e0bd62", (0, 0.49, 0), 0.0105)]),
        node("Paint", active=False, children=[
            model("Handle", "cylinder", "#e8e8e8", pos=(0, 0.0, 0), scale=(0.017, 0.05, 0.017)),
            model("Rod", "cylinder", steel, pos=(0, 0.08, 0), scale=(0.006, 0.04, 0.006)),
            model("Roller", "cylinder", "#3d7bd9", pos=(0, 0.14, 0), rot=(0, 0, 90), scale=(0.045, 0.065, 0.045))]),
        node("Spatula", active=False, children=[
            model("Handle", "cylinder", "#2f2f2f", pos=(0, 0.02, 0), scale=(0.018, 0.055, 0.018)),
            rbox("Blade", (0.1, 0.08, 0.006), "#c7ced3", (0, 0.12, 0), 0.0018)]),
        node("Mop", active=False, rot=(0, 0, 12), children=[
            model("Stick", "cylinder", "#4a90d9", pos=(0, 0.12, 0), scale=(0.014, 0.3, 0.014)),
            model("Head", "sphere", "#e8e3d5", pos=(0, 0.46, 0), scale=(0.15, 0.08, 0.15)),
            model("Strands", "cylinder", "#d9d2bf", pos=(0, 0.5, 0), scale=(0.1, 0.04, 0.1))]),
        node("Hamburger", active=False, pos=(0, 0.05, 0.03), children=[
            shape("BunBottom", "BurgerBunBottom", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.052, 0.0), (0.056, 0.006), (0.056, 0.016), (0.053, 0.022), (0.0, 0.022)], 24,
                caps=False), "#d9984f", pos=(0, -0.012, 0)),
            shape("Patty", "BurgerPatty", lambda: meshgen.rounded_cylinder(0.058, 0.02, bevel=0.006), "#6b3b22",
                  pos=(0, 0.012, 0)),
            rbox("Cheese", (0.1, 0.004, 0.1), "#f6c32e", (0, 0.034, 0), 0.0012, rot=(0, 45, 0)),
            shape("Lettuce", "BurgerLettuce", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.062, 0.0), (0.063, 0.005), (0.0, 0.005)], 48, caps=False).with_positions(
                lambda p, uv: (p[0], p[1] + (0.003 * math.sin(uv[0] * 2 * math.pi * 9)
                                             if math.hypot(p[0], p[2]) > 0.045 else 0), p[2])),
                "#6ab04c", pos=(0, 0.036, 0)),
            shape("BunTop", "BurgerBunTop", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.056, 0.0), (0.058, 0.006), (0.054, 0.02), (0.042, 0.034), (0.024, 0.042),
                 (0.0, 0.045)], 24, caps=False), "#e0a458", pos=(0, 0.041, 0))]),
        node("Hammer2", active=False, children=[
            model("Handle", "cylinder", "#d7b98e", pos=(0, 0.03, 0), scale=(0.018, 0.1, 0.018)),
            model("Head", "cylinder", "#2e2e2e", pos=(0, 0.14, 0), rot=(0, 0, 90), scale=(0.065, 0.06, 0.065))]),
        node("Rag", active=False, pos=(0, -0.01, 0.02), children=[
            rbox("Cloth", (0.15, 0.012, 0.13), "#f5cd3b", (0, 0, 0), 0.0036, rot=(0, 10, 0)),
            rbox("Fold", (0.1, 0.01, 0.08), "#e9bd26", (0.02, 0.012, -0.01), 0.003, rot=(0, -15, 8))]),
        node("WaterPipe", active=False, children=[
            model("Handle", "cylinder", "#3e9e4f", pos=(0, 0.0, 0), scale=(0.02, 0.05, 0.02)),
            model("Barrel", "cylinder", "#8c959b", pos=(0, 0.07, 0.04), rot=(90, 0, 0), scale=(0.022, 0.06, 0.022)),
            model("Hose", "cylinder", "#2f7d3c", pos=(0, -0.08, 0), scale=(0.012, 0.04, 0.012)),
            node("Effect", [spray], pos=(0, 0.07, 0.1))]),
    ]


def palm(size):
    """A rounded palm, narrower toward the wrist and a little fuller across the back."""
    w, h, d = size

    def build():
        base = meshgen.rounded_box(size, radius=d * 0.48, steps=3)
        return base.with_positions(lambda p, uv: (
            p[0] * (0.86 + 0.14 * (p[1] + h / 2) / h),
            p[1],
            p[2] * (1.0 + 0.25 * max(0.0, 1 - (2 * p[0] / w) ** 2)) if p[2] < 0 else p[2]))
    return shape("Palm", "HandPalm_%s" % "x".join(_mm(v) for v in size), build, SKIN)


def sleeve(y):
    """A shirt sleeve with a rolled cuff, its top at the wrist."""
    # Long enough to leave the screen toward the elbow, widening a little on the way.
    body = shape("Sleeve", "HandSleeve", lambda: meshgen.lathe(
        [(0.056, 0.0), (0.055, 0.1), (0.051, 0.19), (0.048, 0.25), (0.0475, 0.29), (0.046, 0.32)], 20),
        SLEEVE, pos=(0, y - 0.25, 0))
    cuff = shape("Cuff", "HandCuff", lambda: meshgen.rounded_cylinder(0.049, 0.026, bevel=0.011, segments=20),
                 "#ffffff", pos=(0, y + 0.058, 0))
    return [body, cuff]


def player_hand():
    parts = sleeve(-0.16) + [
        palm((0.1, 0.115, 0.042)),
        node("Thumb", pos=(-0.052, -0.02, 0.005), rot=(10, 0, 35), children=[
            shape("Bone", "HandThumb", lambda: meshgen.capsule(0.0135, 0.044, 12, 3), SKIN, pos=(0, -0.004, 0)),
            shape("Tip", "HandThumbTip", lambda: meshgen.merged(
                meshgen.capsule(0.0125, 0.036, 12, 3),
                meshgen.sphere(0.008, 10, 5, squash=(1, 1.15, 0.35)).moved((0, 0.026, -0.009))),
                SKIN, pos=(0, 0.03, 0), rot=(0, 0, -12))]),
    ] + [finger(n, x, l, 15) for n, x, l in FINGERS] + [node("Tools", pos=(0, 0.0, 0.055), children=tools())]
    hand = node("PlayerHand", pos=(0.2, -0.4, 1.05), scale=0.85, components=[
        {"type": "HandController", "hammer": "Pivot/Tools/Hammer", "clip": "Pivot/Tools/Clip",
         "broom": "Pivot/Tools/Broom", "paint": "Pivot/Tools/Paint", "spatula": "Pivot/Tools/Spatula",
         "mop": "Pivot/Tools/Mop", "hamburger": "Pivot/Tools/Hamburger", "hammer2": "Pivot/Tools/Hammer2",
         "rag": "Pivot/Tools/Rag", "waterPipe": "Pivot/Tools/WaterPipe"},
        {"type": "Animator", "controller": "Hand"}],
        children=[node("Pivot", pos=(0, 0, 0), rot=(-20, -10, 6), children=parts)])
    return casting_no_shadows(on_layer(hand, HAND_LAYER))


def bare_hand(name, side):
    """A relaxed bare hand that mini-games bring into view, fingers together; it waits below the screen."""
    fingers = [shape("Finger%d" % (i + 1), "HandBare_%s" % _mm(l), lambda l=l: meshgen.capsule(0.0115, l, 12, 3),
                     SKIN, pos=(x * side, -0.01, 0), rot=(8, 0, 0))
               for i, (x, l) in enumerate([(-0.034, 0.085), (-0.0115, 0.095), (0.0115, 0.09), (0.034, 0.072)])]
    return on_layer(node(name, pos=(0.22 * side, -0.95, 1.0), rot=(-20, 0, -8 * side), children=sleeve(-0.15) + [
        palm((0.1, 0.11, 0.04)),
        node("Fingers", pos=(0, 0.055, 0.0), children=fingers),
        shape("Thumb", "HandBareThumb", lambda: meshgen.capsule(0.013, 0.07, 12, 3), SKIN,
              pos=(-0.05 * side, -0.03, 0.0), rot=(0, 0, 35 * side)),
    ]), HAND_LAYER)


def hand_animator():
    """States for the hand's "Status": 0 rest, 1 hold, 2 knock (one shot), 3 sweep, 5 pinch, 6 wipe."""
    rest_pose = (-20, -10, 6)
    hold_pose = (-10, -10, 6)

    def keys(*pairs):
        return [{"time": t, "value": list(v) if isinstance(v, tuple) else v} for t, v in pairs]

    def pose_tracks(pivot_rot, pivot_pos, curl, thumb, index=None, length=1.0):
        tracks = [{"path": "Pivot", "property": "localRotation", "keys": pivot_rot},
                  {"path": "Pivot", "property": "localPosition", "keys": pivot_pos},
                  {"path": "Pivot/Thumb", "property": "localRotation", "keys": keys((0, thumb))}]
        for n, _, _ in FINGERS:
            k = index if (n == "Index" and index) else keys((0, (curl, 0, 0)))
            tracks.append({"path": "Pivot/" + n, "property": "localRotation", "keys": k})
        return {"length": length, "tracks": tracks}

    still = keys((0, (0, 0, 0)))
    states = [
        {"name": "Rest", "loop": True, "length": 2,
         "clip": pose_tracks(keys((0, rest_pose), (1, (-17, -10, 6)), (2, rest_pose)),
                             keys((0, (0, 0, 0)), (1, (0, 0.006, 0)), (2, (0, 0, 0))), 15, (10, 0, 35), length=2)},
        {"name": "Hold", "loop": True, "length": 2,
         "clip": pose_tracks(keys((0, hold_pose), (1, (-8, -10, 6)), (2, hold_pose)),
                             keys((0, (0, 0, 0)), (1, (0, 0.005, 0)), (2, (0, 0, 0))), 95, (40, 0, 15), length=2)},
        {"name": "Knock", "length": 0.4, "behaviours": ["StatusController"],
         "clip": pose_tracks(keys((0, hold_pose), (0.12, (-50, -10, 6)), (0.22, (22, -10, 6)), (0.4, hold_pose)),
                             still, 95, (40, 0, 15), length=0.4),
         "transitions": [{"to": "Hold", "exitTime": 1, "duration": 0.1}]},
        {"name": "Sweep", "loop": True, "length": 1,
         "clip": pose_tracks(keys((0, (-10, -30, 18)), (0.5, (-10, 12, -10)), (1, (-10, -30, 18))),
                             keys((0, (-0.035, 0, 0)), (0.5, (0.035, 0, 0)), (1, (-0.035, 0, 0))), 95, (40, 0, 15))},
        {"name": "Pinch", "loop": True, "length": 0.8,
         "clip": pose_tracks(keys((0, hold_pose)), still, 95, (35, 0, 5),
                             index=keys((0, (45, 0, 0)), (0.4, (62, 0, 0)), (0.8, (45, 0, 0))), length=0.8)},
        {"name": "Wipe", "loop": True, "length": 0.8,
         "clip": pose_tracks(keys((0, (-60, -10, 6))),
                             keys((0, (0.04, 0, 0)), (0.2, (0, 0.03, 0)), (0.4, (-0.04, 0, 0)), (0.6, (0, -0.03, 0)),
                                  (0.8, (0.04, 0, 0))), 20, (10, 0, 30), length=0.8)},
    ]
    status = {"Rest": 0, "Hold": 1, "Knock": 2, "Sweep": 3, "Pinch": 5, "Wipe": 6}
    return {
        "parameters": [{"name": "Status", "type": "Int", "default": 0}],
        "defaultState": "Rest",
        "states": states,
        "anyState": [{"to": s, "conditions": [{"parameter": "Status", "mode": "Equals", "value": v}],
                      "duration": 0 if s == "Knock" else 0.15} for s, v in status.items()],
    }


# ---------------------------------------------------------------- the menu

def game_over():
    return ui("GameOver", stretch(), active=False, children=[
        ui("Mask", stretch(), [image([0, 0, 0, 0])]),
        ui("Title", rect((0.5, 1), pos=(0, 300), size=(940, 300)), children=[
            panel("Victory", stretch(), "#43a857", active=False, children=[
                text_node("Label", stretch(20), "Well done!", 104, bold=True, term="GameOver/Victory")]),
            panel("Lose", stretch(), "#dd5a4e", active=False, children=[
                text_node("Label", stretch(20), "Oh no, it failed!", 84, bold=True, term="GameOver/Lose")]),
            # Why the task was lost, under the banner; the menu puts the task's term on it.
            panel("Reason", rect((0.5, 0), pivot=(0.5, 1), pos=(0, -16), size=(860, 112)), "#2b3240",
                  border="#ffffffb0", active=False, children=[
                      text_node("Label", stretch(14), "", 46, "#ffe08a", bold=True, term="Lose/Burnt")]),
        ]),
        ui("Btn", rect(pos=(0, -260), size=(620, 190)), scale=0, children=[
            button("NextBtn", stretch(), "#43a857", "Next", 72, term="GameOver/Next", interactable=False,
                   calls=[call("../../..", "MenuManager", "ShowInterstitialAdNext")],
                   extra=[{"type": "CanvasGroup", "alpha": 0}], active=False),
            button("RestartBtn", stretch(), "#f08a3c", "Try again", 72, term="GameOver/Restart",
                   calls=[call("../../..", "MenuManager", "ShowInterstitialAdRestart")], active=False),
        ]),
    ])


def photograph():
    return ui("Photograph", stretch(), active=False, children=[
        ui("Dim", stretch(), [image([0.05, 0.06, 0.08, 0.75])]),
        ui("Frame", rect(size=(920, 1600)), [image("#fbfbf7")], rot=(0, 0, -2), children=[
            ui("Picture", stretch(20), [{"type": "RawImage", "color": "#ffffff", "raycastTarget": False}]),
        ]),
    ])


def done_slider():
    # High enough that the hand, low on the right, stays clear of it.
    return ui("LevelDoneAnim", rect((0.5, 0), pos=(0, 760), size=(820, 56)),
              [{"type": "Slider", "interactable": False, "value": 0, "fillRect": "Fill", "tint": False}],
              active=False, children=[
                  ui("Background", stretch(), [image("#2b3240d0")]),
                  ui("Fill", rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, -14), pos=(7, 0)),
                     [image("#ffd35c", raycast=False)]),
                  # On a dark backing: the room behind may be light.
                  ui("LabelBack", rect((0.5, 1), pivot=(0.5, 0), pos=(0, 12), size=(560, 88)),
                     [image("#1e2633d8", raycast=False)]),
                  text_node("Label", rect((0.5, 1), pivot=(0.5, 0), pos=(0, 16), size=(820, 80)),
                            "Taking a photo...", 52, bold=True, term="LevelCompleted/Photo"),
              ])


def level_completed():
    return ui("LevelCompleted", stretch(), active=False, children=[
        ui("Mask", stretch(), [image([0, 0, 0, 0])]),
        ui("Title", rect(pos=(0, 1300), size=(900, 230)), children=[
            panel("Banner", stretch(), "#f5b335", children=[
                text_node("Label", stretch(16), "Room complete!", 96, "#4a2a05", bold=True,
                          term="LevelCompleted/Title")])]),
        ui("Photo", rect(pos=(0, -20), size=(780, 860)), [image("#fdfdf8")], scale=0, rot=(0, 0, 2),
           children=[
               ui("Image", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(720, 720)),
                  [{"type": "RawImage", "color": "#ffffff", "raycastTarget": False}]),
               text_node("Caption", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 18), size=(720, 80)), "", 48,
                         "#5a4a3a", bold=True, term="Menu/Room"),
           ]),
        button("Continue", rect(pos=(0, -640), size=(600, 180)), "#43a857", "Continue", 72,
               term="LevelCompleted/Continue", scale=0),
    ])


def toggle_row(name, text, term, y):
    return ui(name, rect((0.5, 1), pos=(0, y), size=(720, 130)), children=[
        text_node("Label", rect((0, 0.5), pivot=(0, 0.5), size=(400, 110)), text, 60, "#33404f", "MiddleLeft",
                  bold=True, term=term),
        ui("Toggle", rect((1, 0.5), pivot=(1, 0.5), size=(220, 110)),
           [image("#b8c0c8"), {"type": "Toggle", "isOn": True, "graphic": "Checkmark", "targetGraphic": "."}],
           children=[
               text_node("Off", stretch(), "Off", 48, "#55606b", bold=True, term="Settings/Off"),
               # The canvas group lets the toggle hide the "On" label with its green.
               ui("Checkmark", stretch(8), [image("#43a857", raycast=False),
                                            {"type": "CanvasGroup", "blocksRaycasts": False}], children=[
                   text_node("On", stretch(), "On", 48, bold=True, term="Settings/On")]),
           ]),
    ])


def settings_detail():
    detail = "../SettingsDetail/Content"
    return ui("SettingsDetail", stretch(), active=False, children=[
        ui("Bg", stretch(), [image([0, 0, 0, 0])]),
        ui("Content", rect(size=(860, 980)), [image("#3b4a5c")], scale=0, children=[
            ui("Body", stretch(8), [image("#f4f1ea", raycast=False)]),
            text_node("Title", rect((0.5, 1), pos=(0, -90), size=(760, 120)), "Settings", 80, "#33404f", bold=True,
                      term="Settings/Title"),
            toggle_row("Music", "Music", "Settings/Music", -250),
            toggle_row("Sound", "Sound", "Settings/Sound", -400),
            text_node("LanguageLabel", rect((0.5, 1), pos=(0, -540), size=(720, 80)), "Language", 48, "#55606b",
                      term="Settings/Language"),
            ui("Language", rect((0.5, 1), pos=(0, -640), size=(720, 130)), children=[
                button("Prev", rect((0, 0.5), pivot=(0, 0.5), size=(130, 110)), "#5b8bd6", "<", 64),
                text_node("Current", rect(size=(420, 110)), "English", 56, "#33404f", bold=True,
                          term="Settings/CurrentLanguage"),
                button("Next", rect((1, 0.5), pivot=(1, 0.5), size=(130, 110)), "#5b8bd6", ">", 64),
            ]),
            button("Close", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 70), size=(460, 150)), "#f08a3c", "Close", 64,
                   term="Settings/Close", calls=[call("../../../Settings", "SettingsManager", "CloseDetail")]),
        ]),
    ]), detail


def build_button():
    b = button("Build", rect((0, 1), pivot=(0, 1), pos=(40, -60), size=(320, 130)), "#f08a3c", "Decorate", 56,
               term="Menu/Build", calls=[call("..", "MenuManager", "GotoBuild")])
    b["children"].append(ui("Tip", rect((1, 1), pos=(-6, -6), size=(64, 64)),
                            [image("#ffffff", raycast=False, sprite="icons/IconTip.png")], active=False))
    return b


def task_hint():
    """The line of what to do while a task is played: in the top bar, in place of the build button and the
    room label (both hidden meanwhile), where no task has controls."""
    # From the left edge to just short of the settings button, on any screen width.
    return ui("TaskHint", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(-170, -60), size=(-420, 130)),
              [image("#ffd23f", raycast=False)],
              active=False, children=[
                  ui("Back", stretch(5), [image("#1e2633e8", raycast=False)]),
                  text_node("Label", stretch(16), "", 42, bold=True, term="Menu/TapHint")])


def hint_label(name, rt, text, term):
    return ui(name, rt, [image("#ffd23f", raycast=False)], children=[
        ui("Back", stretch(5), [image("#1e2633e8", raycast=False)]),
        text_node("Label", stretch(14), text, 50, bold=True, term=term)])


def first_hints():
    """The first level's two hints: a hand sliding sideways over the room, and a hand tapping a task."""
    hand = "icons/HintHand.png"
    swipe = ui("Swipe", rect((0.5, 0), pos=(0, 580), size=(900, 340)), active=False, children=[
        hint_label("Text", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(860, 110)),
                   "Swipe to look around the room", "Menu/SwipeHint"),
        ui("Left", rect(pos=(-300, -20), size=(90, 90)), [image("#ffffff", raycast=False, sprite="icons/HintArrow.png")],
           rot=(0, 0, 180)),
        ui("Right", rect(pos=(300, -20), size=(90, 90)), [image("#ffffff", raycast=False, sprite="icons/HintArrow.png")]),
        # The menu slides it from the mirrored spot to this one and back.
        ui("Finger", rect(pos=(170, -10), pivot=(0.44, 0.94), size=(170, 170)),
           [image("#ffffff", raycast=False, sprite=hand)]),
    ])
    # "Pointer" is put on the task's screen point; the text sits above it, the hand below, its fingertip on the point.
    tap = ui("Tap", stretch(), active=False, children=[
        ui("Pointer", rect((0, 0), pivot=(0.5, 0.5), pos=(540, 960), size=(10, 10)), children=[
            ui("Ring", rect(size=(150, 150)), [image("#ffffffd0", raycast=False, sprite="icons/HintRing.png")]),
            ui("Hand", rect(pos=(18, -26), pivot=(0.44, 0.94), size=(170, 170)),
               [image("#ffffff", raycast=False, sprite=hand)]),
            hint_label("Text", rect(pos=(0, 270), size=(700, 110)), "Tap a task to start it", "Menu/TapHint"),
        ]),
    ])
    return ui("FirstHints", stretch(), active=False, children=[swipe, tap])


def menu_canvas():
    settings, detail = settings_detail()
    settings_manager = {"type": "SettingsManager", "musicBtn": detail + "/Music/Toggle",
                        "soundBtn": detail + "/Sound/Toggle", "prevBtn": detail + "/Language/Prev",
                        "nextBtn": detail + "/Language/Next", "detailPage": "../SettingsDetail"}
    menu = ui("Menu", stretch(), [{"type": "MenuManager"}], children=[
        ui("RoomLabel", rect((0.5, 1), pos=(0, -125), size=(300, 96)), [image("#1e263380", raycast=False)], children=[
            text_node("Label", stretch(), "", 52, bold=True, term="Menu/Room")]),
        build_button(),
        button("Settings", rect((1, 1), pivot=(1, 1), pos=(-40, -60), size=(320, 130)), "#5b8bd6", "Settings", 56,
               term="Menu/Settings", calls=[call(".", "SettingsManager", "OpenDetail")], extra=[settings_manager]),
        skip_button(),
        task_hint(),
        first_hints(),
        game_over(),
        # The reward panel of the decoration screen's content; it marks new furniture on "Build/Tip".
        {"prefab": "RewardPanel"},
        done_slider(),
        photograph(),
        level_completed(),
        settings,
    ])
    return node("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 10},
                           {"type": "RectTransform"}], [menu], layer=5)


# ---------------------------------------------------------------- the level base

ROOM_CAMERA_POS = (-2.6, 3.0, 0)
ROOM_CAMERA_ROT = (24, 90, 0)


# Bright paper colours of the confetti and the balloons.
CONFETTI_COLOURS = [[0.95, 0.3, 0.3, 1], [1, 0.78, 0.15, 1], [0.25, 0.72, 0.95, 1], [0.35, 0.85, 0.45, 1],
                    [0.75, 0.45, 0.95, 1], [1, 0.5, 0.75, 1], [1, 1, 1, 1]]
# (count, speeds, cone half-angle, lifetime) of a burst: a won task throws a handful at the viewer.
CONFETTI_TASK = (110, (1.3, 2.8), 50, 1.7)


def confetti(burst, size=0.075):
    count, (slow, fast), angle, life = burst
    # Its flakes outlive the sparkle below it, so destroying the effect with them cuts nothing short.
    return {"type": "ParticleEffect", "duration": 1, "loop": False, "startLifetime": life, "startSpeed": fast,
            "startSpeedMin": slow, "startSize": size, "aspect": 0.55, "sprite": "Square",
            "startColors": CONFETTI_COLOURS, "startRotation": 360, "angularSpeed": 540, "tumbleSpeed": 720,
            "drag": 1.8, "gravity": 0.45, "endAlpha": 0.25, "emissionRate": 0, "bursts": [{"time": 0, "count": count}],
            "shape": "Cone", "shapeRadius": 0.12, "shapeAngle": angle, "worldSpace": True, "stopAction": "Destroy"}


# (x, y, z, colour, delay) of the finished room's balloons: across the upper half of the room
# view at several depths, so they rise across the whole screen and stay clear of the room below.
BALLOONS = [(0.3, 2.55, 0.5, "#e74c3c", 0.0), (1.1, 2.85, -0.8, "#f1c40f", 0.25), (1.7, 3.05, 0.75, "#3498db", 0.1),
            (2.3, 3.2, -0.25, "#2ecc71", 0.4), (2.9, 3.05, 1.45, "#9b59b6", 0.3), (2.7, 2.95, -1.35, "#ff7fb0", 0.15),
            (0.9, 2.45, -0.15, "#ff9f1c", 0.5)]


def balloon(i, x, y, z, color, delay):
    rise = {"type": "BalloonRise", "riseHeight": 2.6, "riseSeconds": 2.0, "delay": delay, "bobHeight": 0.07,
            "bobSeconds": 1.2 + 0.1 * (i % 3), "swayDegrees": 6}
    return node("Balloon%d" % (i + 1), [rise], pos=(x, y, z), children=[
        model("Ball", "sphere", color, scale=(0.42, 0.5, 0.42)),
        # A glint on the side the room camera sees.
        model("Shine", "sphere", "#ffffff", pos=(-0.15, 0.11, 0.07), scale=(0.09, 0.12, 0.09)),
        model("Knot", "sphere", color, pos=(0, -0.26, 0), scale=(0.07, 0.06, 0.07)),
        model("String", "cylinder", "#f4f4f4", pos=(0, -0.72, 0), scale=(0.008, 0.45, 0.008))])


def done_model():
    """Balloons and confetti that join the finished room for its photograph."""
    balloons = [balloon(i, *b) for i, b in enumerate(BALLOONS)]
    # A pop of flakes as the balloons set off, then a rain of them over the room.
    pop = confetti((140, (2.4, 4.6), 80, 2.6), size=0.1)
    pop.update({"shape": "Sphere", "shapeRadius": 0.3, "stopAction": "None", "gravity": 0.3})
    rain = confetti((60, (0.5, 1.4), 25, 4.0), size=0.1)
    rain.update({"duration": 3, "emissionRate": 70, "shapeRadius": 1.8, "stopAction": "None", "gravity": 0.2,
                 "drag": 1.0, "endAlpha": 0.6})
    photo_cam = {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#2b2f3a", "cullingMask": NO_HANDS}
    return node("DoneModel", children=[
        node("Models", active=False, children=balloons + [
            node("ConfettiPop", [pop], pos=(1.4, 2.2, 0)),
            node("ConfettiRain", [rain], pos=(1.2, 4.3, 0), rot=(90, 0, 0))]),
        node("Camera", [photo_cam], pos=ROOM_CAMERA_POS, rot=ROOM_CAMERA_ROT, active=False),
    ])


def level_base():
    brain = [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "backgroundColor": "#2b2f3a"},
             {"type": "CameraBrain"}, {"type": "MainCamera"}]
    done_effect = {"type": "ParticleEffect", "duration": 1, "loop": False, "startLifetime": 1.2, "startSpeed": 2.6,
                   "startSize": 0.14, "startColor": [1, 0.85, 0.3, 1], "endAlpha": 0, "gravity": 0.35,
                   "emissionRate": 0, "bursts": [{"time": 0, "count": 45}], "shape": "Sphere", "shapeRadius": 0.25,
                   "worldSpace": True}
    game_manager = {"type": "GameManager", "mainCamera": "RoomCamera", "gameCamera": "GameCamera",
                    "doneImage": "Canvas/Menu/Photograph/Frame/Picture", "playerHand": "Main Camera/PlayerHand",
                    "rightHand": "Main Camera/RightHand", "leftHand": "Main Camera/LeftHand",
                    "doneEffect": "Templates/DoneEffect", "toolsParent": "Main Camera/PlayerHand/Pivot/Tools",
                    "levelParent": "Level", "minRotate": 65, "maxRotate": 115}
    return node("LevelBase", [game_manager], children=[
        node("RoomCamera", [{"type": "VirtualCamera", "priority": 10, "lens": {"fieldOfView": 60}}],
             pos=ROOM_CAMERA_POS, rot=ROOM_CAMERA_ROT),
        node("GameCamera", [{"type": "VirtualCamera", "priority": 10, "lens": {"fieldOfView": 60}}], active=False),
        node("Main Camera", brain, tag="MainCamera", pos=ROOM_CAMERA_POS, rot=ROOM_CAMERA_ROT, children=[
            player_hand(), bare_hand("RightHand", 1), bare_hand("LeftHand", -1)]),
        node("Sun", [{"type": "Light", "color": "#fff3e0", "intensity": 0.95, "ambientColor": [0.46, 0.46, 0.5, 1]}],
             rot=(52, 120, 0)),
        node("Templates", active=False, children=[node("DoneEffect", [confetti(CONFETTI_TASK)],
                                                       children=[node("Sparkle", [done_effect])])]),
        node("Level"),
        done_model(),
        node("DoneCamera", children=[
            node("Camera", [{"type": "Camera", "fieldOfView": 58, "backgroundColor": "#2b2f3a",
                             "cullingMask": NO_HANDS}], pos=(-2.4, 3.4, 0), rot=(26, 90, 0), active=False)]),
        menu_canvas(),
    ])


# ---------------------------------------------------------------- rooms and furniture

def piece(name, pos, yaw, parts):
    return node(name, pos=pos, rot=(0, yaw, 0), children=parts)


def leg(name, height, radius, color, pos):
    """A turned leg, slightly tapered toward its foot; `pos` is where it stands."""
    return shape(name, "Leg_%s_%s" % (_mm(height), _mm(radius)), lambda: meshgen.lathe(
        [(0.0, 0.0), (radius * 0.7, 0.0), (radius * 0.75, 0.012), (radius, height * 0.8), (radius * 1.1, height * 0.9),
         (radius * 1.1, height), (0.0, height)], 12, caps=False), color, pos=pos)


def legs(height, radius, color, xs, zs, prefix="Leg"):
    return [leg("%s%d" % (prefix, i), height, radius, color, (x, 0, z))
            for i, (x, z) in enumerate([(-xs, -zs), (xs, -zs), (-xs, zs), (xs, zs)])]


def bar_handle(name, length, color, pos, vertical=False):
    """A pull handle standing off a door or drawer front (the front faces -Z)."""
    key = "Handle_%s_%s" % (_mm(length), "v" if vertical else "h")

    def build():
        bar = meshgen.merged(
            meshgen.rounded_box((length, 0.018, 0.018), radius=0.008, steps=2, center=(0, 0, -0.03)),
            meshgen.rounded_box((0.014, 0.014, 0.03), radius=0.005, steps=1, center=(-length / 2 + 0.012, 0, -0.012)),
            meshgen.rounded_box((0.014, 0.014, 0.03), radius=0.005, steps=1, center=(length / 2 - 0.012, 0, -0.012)))
        return bar.moved(rot=(0, 0, 90)) if vertical else bar
    return shape(name, key, build, color, pos=pos)


# Furniture is built facing -Z (towards a camera looking along +Z), width along X.
def sofa(c):
    body, cushion = c["fabric"], c["accent"]
    return ([rbox("Base", (2.0, 0.3, 0.9), body, (0, 0.26, 0), 0.05),
             rbox("Back", (2.0, 0.62, 0.24), body, (0, 0.72, 0.35), 0.09, steps=3),
             rbox("ArmL", (0.24, 0.64, 0.95), body, (-1.0, 0.42, 0), 0.1, steps=3),
             rbox("ArmR", (0.24, 0.64, 0.95), body, (1.0, 0.42, 0), 0.1, steps=3),
             rbox("SeatL", (0.86, 0.16, 0.74), cushion, (-0.44, 0.49, -0.07), 0.07, steps=3),
             rbox("SeatR", (0.86, 0.16, 0.74), cushion, (0.44, 0.49, -0.07), 0.07, steps=3),
             rbox("BackL", (0.86, 0.44, 0.16), cushion, (-0.44, 0.8, 0.19), 0.07, rot=(-10, 0, 0), steps=3),
             rbox("BackR", (0.86, 0.44, 0.16), cushion, (0.44, 0.8, 0.19), 0.07, rot=(-10, 0, 0), steps=3),
             rbox("Pillow", (0.38, 0.36, 0.13), c["accent2"], (0.62, 0.74, 0.04), 0.065, rot=(-18, 0, 12), steps=3)]
            + legs(0.11, 0.03, c["wood2"], 0.92, 0.36, "Foot"))


def table(c, w=1.4, d=0.8, h=0.75):
    # The top's surface is at h + 0.035, where table tasks stand.
    apron = shape("Apron", "Apron_%s_%s" % (_mm(w), _mm(d)),
                  lambda: meshgen.frame((w - 0.12, d - 0.12), (w - 0.17, d - 0.17), 0.09, radius=0.006).moved(
                      rot=(90, 0, 0)), c["wood2"], pos=(0, h - 0.08, 0))
    return ([rbox("Top", (w, 0.07, d), c["wood"], (0, h, 0), 0.025), apron]
            + legs(h - 0.035, 0.032, c["wood2"], w / 2 - 0.1, d / 2 - 0.1))


def coffee_table(c):
    return table(c, 1.2, 0.7, 0.42) + [
        shape("Vase", "Vase", lambda: meshgen.lathe([(0.0, 0.0), (0.05, 0.0), (0.07, 0.06), (0.06, 0.14), (0.035, 0.19),
                                                    (0.04, 0.22), (0.0, 0.22)], 20, caps=False),
              c["accent"], pos=(0.3, 0.455, 0)),
        rbox("Book", (0.3, 0.04, 0.22), c["accent2"], (-0.25, 0.475, 0.05), 0.008, rot=(0, 20, 0)),
        rbox("Book2", (0.26, 0.03, 0.19), c["trim"], (-0.24, 0.51, 0.04), 0.008, rot=(0, 8, 0))]


def chair(c):
    return legs(0.44, 0.022, c["wood2"], 0.2, 0.2) + [
        rbox("Seat", (0.5, 0.05, 0.5), c["wood"], (0, 0.46, 0), 0.018),
        rbox("Cushion", (0.44, 0.05, 0.42), c["fabric"], (0, 0.505, -0.02), 0.022, steps=3),
        rbox("PostL", (0.045, 0.56, 0.045), c["wood2"], (-0.215, 0.76, 0.215), 0.016),
        rbox("PostR", (0.045, 0.56, 0.045), c["wood2"], (0.215, 0.76, 0.215), 0.016),
        rbox("Back", (0.48, 0.2, 0.045), c["wood"], (0, 0.93, 0.225), 0.02),
        rbox("Rail", (0.4, 0.05, 0.03), c["wood"], (0, 0.72, 0.225), 0.012)]


def bed(c):
    return legs(0.12, 0.04, c["wood2"], 0.78, 1.0) + [
        rbox("Frame", (1.7, 0.28, 2.2), c["wood"], (0, 0.25, 0), 0.035),
        rbox("Headboard", (1.8, 1.1, 0.09), c["wood2"], (0, 0.75, 1.08), 0.045, steps=3),
        rbox("HeadPad", (1.5, 0.55, 0.07), c["accent"], (0, 0.98, 1.02), 0.05, steps=3),
        rbox("Mattress", (1.6, 0.2, 2.1), "#f7f4ee", (0, 0.48, 0), 0.06, steps=3),
        # Hangs over the mattress sides and the foot.
        rbox("Blanket", (1.68, 0.26, 1.5), c["fabric"], (0, 0.49, -0.32), 0.04, steps=3),
        rbox("Fold", (1.7, 0.07, 0.2), c["trim"], (0, 0.61, 0.46), 0.03, steps=3),
        rbox("Pillow", (0.64, 0.15, 0.38), "#ffffff", (-0.38, 0.66, 0.8), 0.07, rot=(-12, 0, 0), steps=3),
        rbox("Pillow2", (0.64, 0.15, 0.38), "#ffffff", (0.38, 0.66, 0.8), 0.07, rot=(-12, 0, 0), steps=3)]


def bookshelf(c):
    # Open at the front, so the books show.
    parts = [rbox("Back", (1.16, 1.96, 0.03), c["wood2"], (0, 1.0, 0.18), 0.01),
             rbox("SideL", (0.05, 2.0, 0.4), c["wood"], (-0.575, 1.0, 0), 0.015),
             rbox("SideR", (0.05, 2.0, 0.4), c["wood"], (0.575, 1.0, 0), 0.015),
             rbox("Top", (1.24, 0.05, 0.42), c["wood"], (0, 1.99, 0), 0.015),
             rbox("Bottom", (1.2, 0.1, 0.4), c["wood2"], (0, 0.05, 0), 0.012)]
    rnd = random.Random(len(c["wood"]) + len(c["accent"]))
    for s in range(4):
        y = 0.25 + s * 0.47
        parts.append(rbox("Shelf%d" % s, (1.12, 0.035, 0.38), c["wood"], (0, y - 0.05, -0.01), 0.01))
        x = -0.48
        i = 0
        while x < 0.45:
            w = rnd.choice([0.06, 0.08, 0.1])
            h = rnd.choice([0.26, 0.3, 0.34])
            color = rnd.choice([c["accent"], c["accent2"], c["trim"], c["fabric"], c["wood2"]])
            parts.append(rbox("Book%d_%d" % (s, i), (w, h, 0.26), color, (x + w / 2, y + h / 2 - 0.03, -0.05), 0.008))
            x += w + 0.012
            i += 1
    return parts


def lamp(c):
    return [shape("Foot", "LampFoot", lambda: meshgen.rounded_cylinder(0.17, 0.035, bevel=0.012, segments=24),
                  "#4a5058", pos=(0, 0, 0)),
            shape("Pole", "LampPole", lambda: meshgen.cylinder(0.016, 1.46, 10), "#8a9096", pos=(0, 0.03, 0)),
            shape("Shade", "LampShade", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.235, 0.0), (0.24, 0.012), (0.165, 0.36), (0.16, 0.372), (0.0, 0.372)], 28, caps=False),
                c["lamp"], pos=(0, 1.45, 0)),
            # The lit underside of the shade.
            shape("Glow", "LampGlow", lambda: meshgen.cylinder(0.22, 0.004, 28), "", pos=(0, 1.447, 0),
                  material="gen:unlit:#fff3cf")]


def leaves_mesh(seed, count, low, high, reach):
    """A bush of long leaves springing from a stem, each an ellipsoid tipped up and out."""
    rnd = random.Random(seed)
    m = meshgen.Mesh()
    for i in range(count):
        leaf = meshgen.sphere(1.0, 8, 5, squash=(0.075, 0.014, reach / 2)).moved((0, 0, reach / 2))
        yaw = i * 137.5 + rnd.uniform(-15, 15)
        pitch = rnd.uniform(25, 65)
        y = low + (high - low) * (i / max(1, count - 1)) + rnd.uniform(-0.04, 0.04)
        m.merge(leaf.moved((0, y, 0), rot=(-pitch, yaw, 0)))
    return m


def plant(c):
    return [shape("Pot", "PlantPot", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.17, 0.0), (0.175, 0.01), (0.22, 0.36), (0.245, 0.37), (0.245, 0.44), (0.22, 0.44),
                 (0.21, 0.42), (0.0, 0.42)], 24, caps=False), c["pot"]),
            shape("Soil", "PlantSoil", lambda: meshgen.cylinder(0.21, 0.01, 20), "#5b4030", pos=(0, 0.41, 0)),
            shape("Stem", "PlantStem", lambda: meshgen.cylinder(0.018, 0.7, 8), "#5d7a3a", pos=(0, 0.4, 0)),
            shape("Leaves", "PlantLeaves", lambda: leaves_mesh(3, 14, 0.45, 0.95, 0.46), "#3f9b4f"),
            shape("Leaves2", "PlantLeaves2", lambda: leaves_mesh(8, 9, 0.8, 1.12, 0.36), "#5cb865")]


def dresser(c):
    parts = legs(0.09, 0.03, c["wood2"], 0.56, 0.19) + [
        rbox("Body", (1.3, 0.88, 0.5), c["wood"], (0, 0.52, 0), 0.02),
        rbox("Top", (1.36, 0.04, 0.54), c["wood2"], (0, 0.98, 0), 0.015)]
    for i in range(3):
        y = 0.24 + i * 0.27
        parts.append(rbox("Drawer%d" % i, (1.2, 0.24, 0.03), c["wood2"], (0, y, -0.255), 0.012))
        parts.append(bar_handle("Knob%d" % i, 0.24, "#d4af37", (0, y, -0.27)))
    return parts


def tv_stand(c):
    return legs(0.08, 0.025, c["wood2"], 0.72, 0.17) + [
        rbox("Stand", (1.6, 0.42, 0.45), c["wood2"], (0, 0.29, 0), 0.025),
        rbox("DoorL", (0.76, 0.34, 0.02), c["wood"], (-0.39, 0.29, -0.226), 0.01),
        rbox("DoorR", (0.76, 0.34, 0.02), c["wood"], (0.39, 0.29, -0.226), 0.01),
        bar_handle("HandleL", 0.16, "#c9ccd1", (-0.12, 0.36, -0.236)),
        bar_handle("HandleR", 0.16, "#c9ccd1", (0.12, 0.36, -0.236)),
        rbox("Foot", (0.36, 0.03, 0.2), "#333840", (0, 0.515, 0.05), 0.012),
        rbox("Neck", (0.08, 0.12, 0.04), "#333840", (0, 0.58, 0.07), 0.01),
        rbox("Screen", (1.4, 0.82, 0.06), "#1c1f24", (0, 0.98, 0.05), 0.025),
        rbox("Glass", (1.32, 0.74, 0.01), "", (0, 0.98, 0.018), 0.01, material="gen:lit:#2e4a66"),
        # A glint across the dark screen, so it reads as glass.
        shape("Shine", "TvShine", lambda: meshgen.extrude([(-0.2, -0.36), (0.02, -0.36), (0.3, 0.36), (0.08, 0.36)],
                                                          0.002), "", pos=(0.1, 0.98, 0.011),
              material="gen:transparent:#ffffff22")]


def fridge(c):
    return [rbox("Body", (0.8, 1.84, 0.7), c["appliance"], (0, 0.97, 0), 0.05, steps=3),
            rbox("Plinth", (0.72, 0.06, 0.6), "#5c646b", (0, 0.03, 0.02), 0.01),
            rbox("Split", (0.78, 0.012, 0.02), "#9aa4ab", (0, 1.25, -0.35), 0.004),
            bar_handle("Handle", 0.4, "#8e99a3", (0.3, 1.5, -0.35), vertical=True),
            bar_handle("Handle2", 0.4, "#8e99a3", (0.3, 0.8, -0.35), vertical=True)]


def counter(c):
    return [rbox("Plinth", (2.36, 0.08, 0.6), "#4f4a45", (0, 0.04, 0.02), 0.01),
            rbox("Body", (2.4, 0.84, 0.65), c["cabinet"], (0, 0.5, 0), 0.015),
            rbox("Top", (2.45, 0.05, 0.7), c["stone"], (0, 0.925, 0), 0.015),
            rbox("Sink", (0.6, 0.012, 0.4), "#7f8a92", (0.5, 0.948, 0), 0.02),
            rbox("SinkRim", (0.66, 0.008, 0.46), "#b0b8bf", (0.5, 0.951, 0), 0.025),
            shape("Tap", "CounterTap", lambda: meshgen.merged(
                meshgen.rounded_cylinder(0.03, 0.03, bevel=0.01, segments=16),
                meshgen.cylinder(0.014, 0.2, 12),
                meshgen.capsule(0.012, 0.17, 12, 3).moved((0, 0.19, 0), rot=(-90, 0, 0))),
                "#b0b8bf", pos=(0.5, 0.95, 0.22)),
            rbox("Door1", (0.55, 0.66, 0.02), c["wood2"], (-0.6, 0.42, -0.33), 0.01),
            rbox("Door2", (0.55, 0.66, 0.02), c["wood2"], (0.0, 0.42, -0.33), 0.01),
            rbox("Door3", (0.55, 0.66, 0.02), c["wood2"], (0.6, 0.42, -0.33), 0.01),
            rbox("Drawer1", (1.7, 0.1, 0.02), c["wood2"], (0, 0.83, -0.33), 0.01),
            bar_handle("Handle1", 0.14, "#c9ccd1", (-0.4, 0.66, -0.34), vertical=True),
            bar_handle("Handle2", 0.14, "#c9ccd1", (-0.2, 0.66, -0.34), vertical=True),
            bar_handle("Handle3", 0.14, "#c9ccd1", (0.4, 0.66, -0.34), vertical=True),
            rbox("Microwave", (0.6, 0.35, 0.4), "#3b3f45", (-0.7, 1.125, 0.05), 0.04, steps=3),
            rbox("MicrowaveDoor", (0.4, 0.26, 0.01), "", (-0.78, 1.125, -0.15), 0.02, material="gen:lit:#1f2328")]


def rug(c, round_=False):
    if round_:
        return [shape("Rug", "RugRound", lambda: meshgen.rounded_cylinder(1.1, 0.02, bevel=0.008, segments=40),
                      c["rug"]),
                shape("Border", "RugRoundBorder", lambda: meshgen.rounded_cylinder(1.16, 0.012, bevel=0.005,
                                                                                  segments=40), c["accent"])]
    return [rbox("Rug", (2.6, 0.02, 1.8), c["rug"], (0, 0.012, 0), 0.008),
            rbox("Border", (2.8, 0.012, 2.0), c["accent"], (0, 0.006, 0), 0.006),
            shape("Pattern", "RugPattern", lambda: meshgen.merged(
                meshgen.frame((2.2, 1.4), (2.06, 1.26), 0.004, radius=0.0),
                meshgen.frame((0.9, 0.5), (0.8, 0.4), 0.004, radius=0.0)).moved(rot=(90, 0, 0)),
                c["accent2"], pos=(0, 0.023, 0))]


def curtain_mesh(width, height, folds):
    base = meshgen.sheet(width, height, folds * 4, 2)
    return base.with_positions(lambda p, uv: (p[0], p[1], 0.025 * math.sin(uv[0] * folds * 2 * math.pi)))


def hill_mesh(width, height, depth=0.003):
    """Rolling hills on a flat base at y = 0, `width` across, as a thin slab."""
    top = [(width / 2 - width * i / 16,
            height * (0.55 + 0.3 * math.sin(i / 16 * math.pi * 1.6 + 0.4) + 0.15 * math.sin(i / 16 * math.pi * 5)))
           for i in range(17)]
    return meshgen.extrude([(-width / 2, 0.0), (width / 2, 0.0)] + top, depth)


def cloud_mesh():
    return meshgen.merged(meshgen.sphere(1, 16, 6, squash=(0.12, 0.05, 0.003)),
                          meshgen.sphere(1, 16, 6, squash=(0.08, 0.06, 0.003)).moved((0.05, 0.03, -0.001)))


def window(c):
    return [shape("Frame", "WindowFrame", lambda: meshgen.frame((1.6, 1.3), (1.42, 1.12), 0.08, radius=0.015),
                  c["trim"]),
            rbox("Glass", (1.45, 1.15, 0.02), "", (0, 0, 0.0), 0.0, material="gen:unlit:#bfe3f5"),
            # The view out: a green hill and two clouds, the frame hiding their edges.
            shape("Hill", "WindowHill", lambda: hill_mesh(1.42, 0.3), "", pos=(0, -0.56, -0.012),
                  material="gen:unlit:#9fd28a"),
            shape("Cloud", "WindowCloud", cloud_mesh, "", pos=(-0.34, 0.3, -0.013), material="gen:unlit:#ffffff"),
            shape("Cloud2", "WindowCloud", cloud_mesh, "", pos=(0.36, 0.4, -0.013), material="gen:unlit:#ffffff"),
            rbox("Bar", (0.045, 1.14, 0.03), c["trim"], (0, 0, -0.03), 0.01),
            rbox("Bar2", (1.44, 0.045, 0.03), c["trim"], (0, 0, -0.03), 0.01),
            rbox("Sill", (1.76, 0.05, 0.16), c["trim"], (0, -0.68, -0.06), 0.015),
            shape("Rod", "CurtainRod", lambda: meshgen.merged(
                meshgen.cylinder(0.014, 2.3, 12).moved((1.15, 0, 0), rot=(0, 0, 90)),
                meshgen.sphere(0.03, 12, 6).moved((-1.17, 0, 0)), meshgen.sphere(0.03, 12, 6).moved((1.17, 0, 0))),
                c["wood2"], pos=(0, 0.8, -0.12)),
            shape("CurtainL", "Curtain", lambda: curtain_mesh(0.4, 1.6, 4), c["curtain"], pos=(-0.95, -0.0, -0.1)),
            shape("CurtainR", "Curtain", lambda: curtain_mesh(0.4, 1.6, 4), c["curtain"], pos=(0.95, -0.0, -0.1))]


def picture(c, w=0.8, h=0.6):
    return [shape("Frame", "PictureFrame_%s_%s" % (_mm(w), _mm(h)),
                  lambda: meshgen.frame((w, h), (w - 0.1, h - 0.1), 0.05, radius=0.01), c["wood2"]),
            rbox("Mat", (w - 0.1, h - 0.1, 0.02), "#f6f1e6", (0, 0, 0.005), 0.0),
            rbox("Art", (w - 0.2, h - 0.2, 0.01), "", (0, 0, -0.01), 0.0, material="gen:unlit:" + c["art"]),
            shape("Hill", "PictureHill_%s" % _mm(w), lambda: hill_mesh(w - 0.2, (h - 0.2) * 0.4), "",
                  pos=(0, -(h - 0.2) / 2, -0.016), material="gen:unlit:" + c["art2"]),
            shape("Sun", "PictureSun", lambda: meshgen.sphere(0.055, 16, 6, squash=(1, 1, 0.1)), "#f9d56e",
                  pos=(w * 0.2, h * 0.12, -0.02))]


def clock(c):
    marks = meshgen.merged(*[meshgen.rounded_box((0.012, 0.04 if i % 3 == 0 else 0.022, 0.006), radius=0.002, steps=1)
                             .moved((0, 0.2, 0)).moved(rot=(0, 0, i * 30)) for i in range(12)])
    return [shape("Face", "ClockFace", lambda: meshgen.rounded_cylinder(0.25, 0.03, bevel=0.006, segments=40)
                  .moved((0, 0, 0), rot=(90, 0, 0)), "#fdfdfd", pos=(0, 0, 0.015)),
            shape("Rim", "ClockRim", lambda: meshgen.lathe(
                [(0.245, -0.02), (0.29, -0.02), (0.3, 0.0), (0.29, 0.03), (0.245, 0.03)], 40, caps=False)
                .moved(rot=(-90, 0, 0)), c["wood2"], pos=(0, 0, 0.01)),
            shape("Marks", "ClockMarks", lambda: marks, "#33404f", pos=(0, 0, -0.02)),
            rbox("Hour", (0.022, 0.14, 0.008), "#222222", (0.05, 0.04, -0.03), 0.006, rot=(0, 0, -50)),
            rbox("Minute", (0.016, 0.2, 0.008), "#222222", (-0.02, 0.08, -0.036), 0.005, rot=(0, 0, 15)),
            shape("Pin", "ClockPin", lambda: meshgen.sphere(0.014, 10, 5), "#c0392b", pos=(0, 0, -0.04))]


# Colours that go together, per room theme; a level takes one of its theme's by its number. Walls
# carry the shared room texture; the floor, the trims and every piece take theirs from here.
THEME_PALETTES = {
    "living": [
        {"wall": "#cfdce8", "floor": "FloorOak", "trim": "#f7f2e8", "wood": "#c08f60", "wood2": "#7d5434",
         "fabric": "#5d7fa8", "accent": "#f2c879", "accent2": "#e07a5f", "rug": "#ede2cf", "curtain": "#a9c3dc",
         "lamp": "#f7e6bf", "pot": "#d9825b", "art": "#8ecae6", "art2": "#6aa86e", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#cfdcc6", "floor": "FloorWalnut", "trim": "#fbf8f2", "wood": "#c9a27a", "wood2": "#8a6646",
         "fabric": "#7a9e7e", "accent": "#f4e3c1", "accent2": "#d98c6a", "rug": "#efe6d6", "curtain": "#e8d5b5",
         "lamp": "#fbeed2", "pot": "#c96f4a", "art": "#f2b880", "art2": "#7a9e7e", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#ecd5c2", "floor": "FloorOak", "trim": "#f6efe3", "wood": "#a57a56", "wood2": "#5c4330",
         "fabric": "#c8553d", "accent": "#f0e6d2", "accent2": "#2d6a8f", "rug": "#e3d3b8", "curtain": "#e6b8a2",
         "lamp": "#f3e7cc", "pot": "#3d5a80", "art": "#f4a261", "art2": "#2a9d8f", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
    ],
    "bedroom": [
        {"wall": "#e0d5ea", "floor": "FloorCarpet", "trim": "#fbf7f5", "wood": "#e2c8a6", "wood2": "#b08b66",
         "fabric": "#9b85c4", "accent": "#f6d3c8", "accent2": "#7fb3a6", "rug": "#f1e6ee", "curtain": "#d8b9d6",
         "lamp": "#fde8d8", "pot": "#7fb3a6", "art": "#f4a7a0", "art2": "#9b85c4", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#c9d4e2", "floor": "FloorOak", "trim": "#f7f5ef", "wood": "#c49a6c", "wood2": "#8a6240",
         "fabric": "#3e5c86", "accent": "#f3e2c6", "accent2": "#e8a33d", "rug": "#dfe6ee", "curtain": "#9fb6d1",
         "lamp": "#fff1d6", "pot": "#e8a33d", "art": "#f6c177", "art2": "#3e5c86", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#f3d8d0", "floor": "FloorWalnut", "trim": "#fdf9f4", "wood": "#d4b28c", "wood2": "#9c7650",
         "fabric": "#e58c8a", "accent": "#fbeee0", "accent2": "#6c9a8b", "rug": "#f7e9dc", "curtain": "#f2c6b4",
         "lamp": "#fff0dc", "pot": "#6c9a8b", "art": "#8fc1d4", "art2": "#e58c8a", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
    ],
    "kitchen": [
        {"wall": "#cfe6dd", "floor": "FloorTile", "trim": "#ffffff", "wood": "#d9b48a", "wood2": "#6fa99b",
         "fabric": "#5fa89a", "accent": "#f7d08a", "accent2": "#e86f5a", "rug": "#e4efe9", "curtain": "#f3d9a4",
         "lamp": "#fff4d8", "pot": "#e86f5a", "art": "#f7d08a", "art2": "#5fa89a", "appliance": "#d9efe8",
         "cabinet": "#f7f4ee", "stone": "#e9e6e0"},
        {"wall": "#f3e3b6", "floor": "FloorMint", "trim": "#fffdf8", "wood": "#c99b6d", "wood2": "#4d7ea8",
         "fabric": "#e2a93b", "accent": "#f4ecd8", "accent2": "#4d7ea8", "rug": "#f1e7d0", "curtain": "#f2d58a",
         "lamp": "#fff2d2", "pot": "#4d7ea8", "art": "#8ec5e8", "art2": "#e2a93b", "appliance": "#f4ead2",
         "cabinet": "#fbf7ee", "stone": "#e2ddd3"},
    ],
    "study": [
        {"wall": "#bfd0bd", "floor": "FloorWalnut", "trim": "#efe9dc", "wood": "#9a7455", "wood2": "#5c4330",
         "fabric": "#3d7a63", "accent": "#e9c46a", "accent2": "#c8553d", "rug": "#cdbd9f", "curtain": "#b8c9a8",
         "lamp": "#f4e6c4", "pot": "#c8553d", "art": "#2d6a8f", "art2": "#e9c46a", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#c9d4df", "floor": "FloorOak", "trim": "#f5f2ea", "wood": "#b08a64", "wood2": "#6e5238",
         "fabric": "#4f6d8f", "accent": "#f0c27b", "accent2": "#d9534f", "rug": "#d9dfe6", "curtain": "#c3d0dd",
         "lamp": "#fbf0d9", "pot": "#d9534f", "art": "#f0c27b", "art2": "#4f6d8f", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
    ],
}
THEMES = ["living", "bedroom", "kitchen", "study"]


def palette(level, theme):
    options = THEME_PALETTES[theme]
    return options[((level - 1) // len(THEMES)) % len(options)]


def wainscot(c, length=8.2, height=1.0):
    """Panelling along the foot of the three walls in the theme's wall colour, battens and a rail
    in its trim; the wallpaper shows above."""
    def battens():
        xs = [-length / 2 + 0.3 + 0.55 * i for i in range(int((length - 0.6) / 0.55) + 1)]
        return meshgen.merged(*[meshgen.rounded_box((0.05, height - 0.06, 0.02), radius=0.008, steps=1,
                                                    center=(x, 0, -0.01)) for x in xs])
    parts = []
    for name, pos, yaw in (("Back", (3.985, height / 2, 0), 90), ("Left", (0, height / 2, 3.985), 0),
                           ("Right", (0, height / 2, -3.985), 180)):
        parts.append(node("Wainscot" + name, pos=pos, rot=(0, yaw, 0), children=[
            rbox("Panel", (length, height, 0.02), c["wall"], radius=0.004),
            shape("Battens", "WainscotBattens", battens, c["wall"]),
            rbox("Rail", (length, 0.05, 0.045), c["trim"], (0, height / 2, -0.012), 0.012)]))
    return parts


def room(level, theme):
    """One level's room: floor, three walls on the shared room material, skirting, and furniture
    chosen per theme, palette and layout from the level number."""
    rnd = random.Random(1000 + level)
    c = palette(level, theme)
    flip = 1 if rnd.random() < 0.5 else -1  # mirror the side pieces
    shell = [
        model("Floor", "plane", "", scale=(0.82, 1, 0.82), material=c["floor"]),
        model("BackWall", "cube", "", pos=(4.1, 2.25, 0), scale=(0.2, 4.5, 8.4), material="Room"),
        model("LeftWall", "cube", "", pos=(0, 2.25, 4.1), scale=(8.4, 4.5, 0.2), material="Room"),
        model("RightWall", "cube", "", pos=(0, 2.25, -4.1), scale=(8.4, 4.5, 0.2), material="Room"),
        rbox("SkirtBack", (0.05, 0.14, 8.2), c["trim"], (3.98, 0.07, 0), 0.012),
        rbox("SkirtLeft", (8.2, 0.14, 0.05), c["trim"], (0, 0.07, 3.98), 0.012),
        rbox("SkirtRight", (8.2, 0.14, 0.05), c["trim"], (0, 0.07, -3.98), 0.012),
    ] + wainscot(c)
    z = rnd.uniform(-0.5, 0.5)
    pieces = []
    # Against the back wall (x = 4), facing the camera: yaw 90. Side walls: yaw 0 (left) and 180 (right).
    if theme == "living":
        pieces += [piece("Sofa", (3.45, 0, z), 90, sofa(c)),
                   piece("Rug", (1.6, 0, z), 90, rug(c, rnd.random() < 0.5)),
                   piece("CoffeeTable", (1.7, 0, z), 90, coffee_table(c)),
                   piece("TV", (0.8, 0, -3.6 * flip), 0 if flip < 0 else 180, tv_stand(c)),
                   piece("Lamp", (3.4, 0, 2.9 * flip), 90, lamp(c)),
                   piece("Plant", (3.3, 0, -3.0 * flip), 90, plant(c))]
    elif theme == "bedroom":
        pieces += [piece("Bed", (2.8, 0, z), 90, bed(c)),
                   piece("Rug", (1.2, 0, z), 90, rug(c, True)),
                   piece("Dresser", (0.9, 0, 3.6 * flip), 180 if flip < 0 else 0, dresser(c)),
                   piece("Lamp", (3.5, 0, z + 1.6), 90, lamp(c)),
                   piece("Plant", (3.3, 0, -3.0 * flip), 90, plant(c))]
    elif theme == "kitchen":
        pieces += [piece("Counter", (3.55, 0, z + 0.6), 90, counter(c)),
                   piece("Fridge", (3.45, 0, -2.4 * flip + 0.0), 90, fridge(c)),
                   piece("Table", (1.4, 0, z), 90, table(c)),
                   piece("ChairA", (1.4, 0, z + 1.0), 0, chair(c)),
                   piece("ChairB", (1.4, 0, z - 1.0), 180, chair(c)),
                   piece("Plant", (0.6, 0, 3.3 * flip), 90, plant(c))]
    else:
        pieces += [piece("Bookshelf", (3.65, 0, z - 1.2), 90, bookshelf(c)),
                   piece("Desk", (3.3, 0, z + 1.2), 90, table(c, 1.5, 0.75, 0.76)),
                   piece("Chair", (2.75, 0, z + 1.2), 270, chair(c)),
                   piece("Rug", (1.5, 0, z), 90, rug(c)),
                   piece("Lamp", (0.9, 0, 3.4 * flip), 90, lamp(c)),
                   piece("Plant", (3.3, 0, -3.2 * flip), 90, plant(c))]
    # Wall pieces: a window or pictures above the back furniture, something on a side wall.
    if rnd.random() < 0.6:
        pieces.append(piece("Window", (3.98, 2.7, rnd.uniform(-1.0, 1.0)), 90, window(c)))
    else:
        pieces.append(piece("PictureA", (3.97, 2.6, z - 0.7), 90, picture(c)))
        pieces.append(piece("PictureB", (3.97, 2.75, z + 0.7), 90, picture(c, 0.6, 0.8)))
    if rnd.random() < 0.5:
        pieces.append(piece("Clock", (1.6, 2.8, 3.97 * flip), 0 if flip > 0 else 180, clock(c)))
    else:
        pieces.append(piece("Picture", (1.4, 2.4, 3.97 * flip), 0 if flip > 0 else 180, picture(c, 1.0, 0.7)))
    return node("Room", [{"type": "RoomTheme", "theme": theme}], children=shell + [node("Furniture", children=pieces)])


# ---------------------------------------------------------------- tasks and where they go

# The tasks of the fridge and microwave families; the other families list theirs in
# tools/families/<module>.py (KINDS) and write their own prefabs there (write()).
BUILTIN_KINDS = [
    {"task": "Microwave", "model": "MicrowaveModel", "family": "microwave", "surface": "back", "half": 0.45,
     "levelType": "Default", "easy": True, "themes": ["kitchen"]},
    {"task": "FridgeOneDoor", "model": "FridgeOneDoorModel", "family": "fridge", "class": "Fridge", "surface": "back", "half": 0.53,
     "levelType": "Default", "easy": True, "themes": ["kitchen"]},
    {"task": "FridgeTwoDoor", "model": "FridgeTwoDoorModel", "family": "fridge", "class": "Fridge", "surface": "back", "half": 0.53,
     "levelType": "Default", "themes": ["kitchen"]},
    {"task": "FridgeWide", "model": "FridgeWideModel", "family": "fridge", "class": "Fridge", "surface": "back", "half": 0.68,
     "levelType": "Default", "themes": ["kitchen"]},
]


def family_modules():
    """The content modules in tools/families/, in name order."""
    import importlib
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "families")
    if not os.path.isdir(folder):
        return []
    if os.path.dirname(folder) not in sys.path:
        sys.path.insert(0, os.path.dirname(folder))
    names = sorted(f[:-3] for f in os.listdir(folder) if f.endswith(".py") and not f.startswith("_"))
    return [importlib.import_module("families." + n) for n in names]


def all_kinds(modules):
    kinds = list(BUILTIN_KINDS)
    for m in modules:
        for k in getattr(m, "KINDS", []):
            missing = [f for f in ("task", "family", "surface", "half", "levelType") if f not in k]
            if missing:
                raise SystemExit("%s: a kind lacks %s" % (m.__name__, ", ".join(missing)))
            if k["surface"] not in SURFACES:
                raise SystemExit("%s: %s: surface %r is not one of %s" % (m.__name__, k["task"], k["surface"],
                                                                        ", ".join(SURFACES)))
            kinds.append(k)
    return kinds


# Spots a room offers, per surface: (x, y, z) of the task's origin and how many of the surface's
# tasks a room may hold. Back-wall and floor spots are in view at the rest yaw (90); the side
# walls and the corners are seen once the room is turned toward them (yaw 65 or 115), close enough
# to the back wall that the whole task is inside the turned view.
SURFACES = ["back", "floor", "table", "side", "corner"]
BACK_SLOTS = {1: [0.0], 2: [-0.8, 0.8], 3: [-1.3, 0.0, 1.3]}
FLOOR_SLOTS = [(1.3, 0.0), (1.6, 0.0)]
SIDE_X = 3.0
SIDE_HEIGHT = 1.6
CORNER_HEIGHT = 2.8


def face_camera_yaw(x, z):
    """Yaw that turns a task's front (local -Z) toward the room camera."""
    return math.degrees(math.atan2(x - ROOM_CAMERA_POS[0], z - ROOM_CAMERA_POS[2]))


def place_tasks(level, kinds):
    """Gives each kind of the level a spot on its surface; returns (kind, pos, rot) in level order."""
    rnd = random.Random(5000 + level)
    flip = 1 if rnd.random() < 0.5 else -1
    placed = []
    back = [k for k in kinds if k["surface"] == "back"]
    if len(back) == 3:
        # The widest in the middle, so the outer two stay inside the view.
        back.sort(key=lambda k: k["half"])
        back = [back[0], back[2], back[1]] if rnd.random() < 0.5 else [back[1], back[2], back[0]]
    jitter = 0.5 if len(back) == 1 else 0.12 if len(back) == 2 else 0.0
    for k, z in zip(back, BACK_SLOTS.get(len(back), [])):
        x = round(rnd.uniform(3.3, 3.42), 2)
        z = round(z + rnd.uniform(-jitter, jitter), 2)
        placed.append((k, (x, 0, z), (0, round(face_camera_yaw(x, z) + rnd.choice([-2, 0, 2]), 1), 0)))
    floor = [k for k in kinds if k["surface"] in ("floor", "table")]
    # Floor and table tasks stand between the camera and the back wall: each goes where neither it
    # nor a back-wall task hides the other's middle, seen from the room camera.
    busy = []  # (angle from the camera, angular half width) of what is placed
    for k, pos, _ in placed:
        d = math.hypot(pos[0] - ROOM_CAMERA_POS[0], pos[2] - ROOM_CAMERA_POS[2])
        busy.append((math.atan2(pos[2], pos[0] - ROOM_CAMERA_POS[0]), math.atan2(k["half"] + 0.1, d)))
    grounded = []  # (x, z, footprint) of the floor and table tasks placed
    for i, k in enumerate(floor):
        x = FLOOR_SLOTS[i % len(FLOOR_SLOTS)][0]
        d = x - ROOM_CAMERA_POS[0]
        # A table task hides as much as the table under it.
        footprint = max(0.75, k["half"] + 0.3) if k["surface"] == "table" else k["half"]
        best = None
        roomiest = None  # when nowhere is far enough from the others: the farthest spot in reach
        # In the view at rest if a clear spot is there, else anywhere a swipe brings into view.
        for limit in (REST_HALF_VIEW, math.radians(40)):
            for step in range(-36, 37):
                z = step * 0.05 * flip
                a, w = math.atan2(z, d), math.atan2(footprint + 0.1, math.hypot(d, z))
                if abs(a) + w > limit:
                    continue
                room_left = min([math.dist((x, z), (px, pz)) - (footprint + pf + 0.4) for px, pz, pf in grounded]
                                + [10])
                if roomiest is None or room_left > roomiest[0] + 1e-9:
                    roomiest = (room_left, z, a, w)
                if room_left < 0:
                    continue  # room to play each without the other in its camera's way
                # Each one's middle, where the tap aims, clear of the other.
                gap = min([abs(a - b) - max(w, bw) for b, bw in busy] + [10])
                # Clear of everything, nearer the middle wins; otherwise the widest gap.
                key = (gap < 0, -gap if gap < 0 else abs(z))
                if best is None or key < best[0]:
                    best = (key, z, a, w)
            if best and not best[0][0]:
                break
        if best is None:
            best = ((True, 0),) + roomiest[1:] if roomiest else ((True, 0), 0.0, 0.0, 0.0)
        _, z, a, w = best
        z = round(z, 2)
        busy.append((a, w))
        grounded.append((x, z, footprint))
        y = TABLE_TOP if k["surface"] == "table" else 0
        placed.append((k, (x, y, z), (0, round(face_camera_yaw(x, z), 1), 0)))
    sides = [k for k in kinds if k["surface"] == "side"]
    for i, k in enumerate(sides[:2]):
        side = flip if i == 0 else -flip
        # The left wall (z = +4) is seen at yaw 65, the right one at 115; local +Z into the wall.
        placed.append((k, (SIDE_X, SIDE_HEIGHT, 3.96 * side), (0, 0 if side > 0 else 180, 0)))
    corners = [k for k in kinds if k["surface"] == "corner"]
    for i, k in enumerate(corners[:2]):
        side = -flip if i == 0 else flip
        placed.append((k, (3.86, CORNER_HEIGHT, 3.86 * side), (0, 45 if side > 0 else 135, 0)))
    order = {id(k): i for i, k in enumerate(kinds)}
    placed.sort(key=lambda p: order[id(p[0])])
    return placed


TABLE_TOP = 0.785
# Half the yaw a portrait (9:16) screen shows at rest, radians, less a margin.
REST_HALF_VIEW = math.radians(16)
# Floor pieces wider than the usual half metre, half width in metres.
PIECE_HALF_WIDTH = {"Sofa": 1.15, "Bed": 1.0, "Counter": 1.3, "Desk": 0.8, "Table": 0.75, "CoffeeTable": 0.6,
                    "Bookshelf": 0.6, "Dresser": 0.6, "TV": 0.7}


# Heights of the standing pieces, metres: a piece hides a task only where the camera's line to it
# passes lower than the piece's top.
PIECE_HEIGHT = {"Sofa": 0.95, "Bed": 0.75, "Counter": 0.95, "Desk": 0.8, "Table": 0.8, "CoffeeTable": 0.5,
                "Bookshelf": 2.0, "Dresser": 1.0, "TV": 1.2, "Fridge": 1.9, "Lamp": 1.65, "Plant": 1.2,
                "Chair": 0.95, "ChairA": 0.95, "ChairB": 0.95, "Rug": 0.03}


def _closest_on_segment(p, a, b):
    """(distance in the floor plane from p to the segment a-b, the segment's share at the closest point)."""
    ax, az = a[0], a[2]
    dx, dz = b[0] - ax, b[2] - az
    length = dx * dx + dz * dz
    t = 0 if length == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[2] - az) * dz) / length))
    return math.hypot(p[0] - (ax + t * dx), p[2] - (az + t * dz)), t


def play_camera_offset(k, rot):
    """Where the task's own camera stands, from the task, in room axes (None when its prefab has none)."""
    try:
        with open(os.path.join(ROOT, "prefabs", k["task"] + ".json")) as f:
            task = json.load(f)
    except (OSError, ValueError):
        return None
    point = next((c.get("playCamera") for c in task.get("components", []) if "playCamera" in c), None)
    child = next((c for c in task.get("children", []) if c.get("name") == point), None)
    if not child or "position" not in child:
        return None
    x, y, z = child["position"]
    yaw = math.radians(rot[1])
    return (x * math.cos(yaw) + z * math.sin(yaw), y, -x * math.sin(yaw) + z * math.cos(yaw))


def clear_for_tasks(room_node, placed, colors):
    """Drops furniture standing where a task goes or hiding it from the room camera, and wall
    pieces hanging where a wall task goes; puts a table under each table task."""
    furniture = next(c for c in room_node["children"] if c["name"] == "Furniture")
    # Each task's own camera, where its prefab has one.
    task_cameras = []
    for k, tpos, rot in placed:
        off = play_camera_offset(k, rot)
        task_cameras.append(None if off is None else (tpos[0] + off[0], tpos[1] + off[1], tpos[2] + off[2]))
    keep = []
    for p in furniture["children"]:
        pos = p["position"]
        half = PIECE_HALF_WIDTH.get(p["name"], 0.45)
        height = PIECE_HEIGHT.get(p["name"], 1.0)
        blocked = False
        for (k, tpos, _), task_camera in zip(placed, task_cameras):
            if pos[1] < 1.5:
                if math.dist((pos[0], pos[2]), (tpos[0], tpos[2])) < half + k["half"] + 0.15:
                    blocked = True  # on the task's own spot
                    continue
                # The room camera's and the task camera's lines to the middle of the task, and how
                # high each runs over the piece.
                centre_y = tpos[1] + (0 if k["surface"] in ("side", "corner") else 0.6)
                for cam in [ROOM_CAMERA_POS] + ([task_camera] if task_camera else []):
                    d, t = _closest_on_segment(pos, cam, tpos)
                    line_y = cam[1] + t * (centre_y - cam[1])
                    if d < half + k["half"] + 0.1 and line_y < height + 0.15:
                        blocked = True
            elif math.dist((pos[0], pos[2]), (tpos[0], tpos[2])) < k["half"] + 1.0 and k["surface"] != "floor":
                blocked = True  # a picture or a clock where a wall task hangs
        if not blocked:
            keep.append(p)
    for i, (k, tpos, rot) in enumerate(placed):
        if k["surface"] == "table":
            keep.append(piece("TaskTable%d" % (i + 1), (tpos[0], 0, tpos[2]), rot[1],
                              table(colors, max(1.0, 2 * k["half"] + 0.3), 0.8, TABLE_TOP - 0.035)))
    furniture["children"] = keep
    return room_node


# What swells when a task is won, for tasks without a model of their own in the room.
WIN_MODEL_INSIDE = {"Garbage": "Bin", "Garbage2": "Bin"}


def win_model_set(k):
    """The instance's winModel: the task's model in the room, else a part of the task that stays in view."""
    path = "/" + k["model"] if k.get("model") else WIN_MODEL_INSIDE.get(k["task"])
    if not path:
        return {}
    with open(os.path.join(ROOT, "prefabs", k["task"] + ".json"), encoding="utf-8") as f:
        task_type = json.load(f)["components"][0]["type"]
    return {"set": {".": {"components": {task_type: {"winModel": path}}}}}


def level_scene(level, theme, kinds):
    placed = place_tasks(level, kinds)
    return {"nodes": [
        {"prefab": "LevelBase", "set": {
            "Canvas/Menu/RoomLabel/Label": {"components": {"LocalizedText": {"argument": str(level)}}},
            "Canvas/Menu/LevelCompleted/Photo/Caption": {"components": {"LocalizedText": {"argument": str(level)}}},
            "Level": {"children": [dict({"prefab": k["task"], "position": list(pos), "rotation": list(rot)},
                                        **win_model_set(k)) for k, pos, rot in placed]},
        }},
        clear_for_tasks(room(level, theme), placed, palette(level, theme)),
    ] + [{"prefab": k["model"], "position": list(pos), "rotation": list(rot)} for k, pos, rot in placed
         if k.get("model")]}


# ---------------------------------------------------------------- the forty levels' tasks

# Tasks a room may hold per surface (spots above).
SURFACE_ROOM = {"back": 3, "floor": 2, "table": 1, "side": 2, "corner": 1}
FLOOR_AND_TABLE = 2


def task_class(k):
    """The task family a kind belongs to for planning: its class (the fridge's three prefabs are one)."""
    return k.get("class", k["task"])


# Families a player could not tell apart in one room: both sweep rubbish from the floor into a bin.
KIN = {"Garbage": "rubbish", "Garbage2": "rubbish"}


def kin(f):
    return KIN.get(f, f)


def plan_levels(kinds):
    """(theme, kinds) of each level: a single easy task first, then two, then mixed rooms of two to
    four tasks; every task family in at least three levels; neighbouring levels never share their set
    of families; a family at most once a room (its models are found by absolute path), and kin
    families (KIN) not together; families that name room themes go to rooms of those themes."""
    classes = {}
    for k in kinds:
        classes.setdefault(task_class(k), []).append(k)
    names = sorted(classes)
    uses = {f: 0 for f in names}
    plan = []
    previous = set()
    easy = [k for k in kinds if k.get("easy")]
    for level in range(1, LEVELS + 1):
        rnd = random.Random(9000 + level)
        theme = THEMES[(level - 1) % len(THEMES)]
        if level <= 2:
            want = 1
        elif level <= 4:
            want = 2
        else:
            want = rnd.choice([2, 3, 3, 3, 4])
        chosen = []
        room = dict(SURFACE_ROOM)
        floor_left = [FLOOR_AND_TABLE]

        def fits(k):
            if room[k["surface"]] <= 0:
                return False
            return k["surface"] not in ("floor", "table") or floor_left[0] > 0

        def take(k):
            room[k["surface"]] -= 1
            if k["surface"] in ("floor", "table"):
                floor_left[0] -= 1
            chosen.append(k)
            uses[task_class(k)] += 1

        def drop(k):
            chosen.remove(k)
            room[k["surface"]] += 1
            if k["surface"] in ("floor", "table"):
                floor_left[0] += 1
            uses[task_class(k)] -= 1

        def themed(f):
            return theme in classes[f][0].get("themes", [theme])

        if level <= 2 and easy:
            first = easy[(level - 1) % len(easy)]
            theme = first.get("themes", [theme])[0]
            take(first)
        while len(chosen) < want:
            taken = {kin(task_class(k)) for k in chosen}
            options = [f for f in names if kin(f) not in taken and any(fits(k) for k in classes[f])]
            if not options:
                break
            # The least used first; a family out of its rooms' themes counts as used twice more.
            f = min(options, key=lambda f: (uses[f] + (0 if themed(f) else 2), rnd.random()))
            fitting = [k for k in classes[f] if fits(k)]
            take(fitting[uses[f] % len(fitting)])
        if {task_class(k) for k in chosen} == previous and len(names) > len(chosen):
            # The same families as the level before: the last gives way to another family.
            last = chosen[-1]
            drop(last)
            kept = {kin(task_class(k)) for k in chosen}
            others = [f for f in names if f not in previous and kin(f) not in kept and any(fits(k) for k in classes[f])]
            if others:
                f = min(others, key=lambda f: (uses[f], rnd.random()))
                take([k for k in classes[f] if fits(k)][0])
            else:
                take(last)
        previous = {task_class(k) for k in chosen}
        plan.append((theme, chosen))
    return plan


# ---------------------------------------------------------------- loading and build scenes

def house_icon(name, rt, wall, roof, door, scale=None):
    """A little house drawn with rectangles: a body, a roof made of a turned square, a door and a window."""
    return ui(name, rt, scale=scale, children=[
        ui("Chimney", rect(pos=(110, 170), size=(60, 110)), [image(roof, raycast=False)]),
        ui("Roof", rect(pos=(0, 40), size=(300, 300)), [image(roof, raycast=False)], rot=(0, 0, 45)),
        ui("Body", rect(pos=(0, -110), size=(360, 300)), [image(wall, raycast=False)]),
        ui("Door", rect(pos=(-70, -175), size=(90, 170)), [image(door, raycast=False)]),
        ui("Window", rect(pos=(75, -110), size=(100, 90)), [image("#bfe3f5", raycast=False)]),
    ])


def loading_scene():
    bar = ui("Bar", rect((0.5, 0), pos=(0, 520), size=(820, 86)), [image("#5a3d26")], children=[
        ui("Track", stretch(10), [image("#f7efe1", raycast=False)]),
        ui("Fill", stretch(10), [image("#f08a3c", raycast=False, imageType="Filled", fillMethod="Horizontal",
                                       fillOrigin=0, fillAmount=0)]),
        text_node("Percent", rect((0.5, 0), pivot=(0.5, 1), pos=(0, -20), size=(400, 100)), "0%", 64, "#5a3d26",
                  bold=True),
    ])
    canvas = node("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 0.5}, {"type": "RectTransform"}], layer=5,
                  children=[
                      ui("Background", stretch(), [image("#f6e6cc")]),
                      ui("Ground", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 760)), [image("#a8d08d")]),
                      ui("Sun", rect((1, 1), pos=(-110, -130), size=(150, 150)), [image("#ffd35c")], rot=(0, 0, 45)),
                      text_node("Title", rect((0.5, 1), pos=(0, -330), size=(1000, 200)), "Home Fix", 150,
                                "#5a3d26", bold=True, term="Loading/Title"),
                      text_node("Tagline", rect((0.5, 1), pos=(0, -470), size=(1000, 100)),
                                "Fix up every room of the house", 52, "#8a6240", term="Loading/Tagline"),
                      house_icon("House", rect(pos=(0, 130), size=(400, 400)), "#fdfaf3", "#c8553d", "#8a6240",
                                 scale=(1.25, 1.25, 1)),
                      bar,
                      text_node("Loading", rect((0.5, 0), pos=(0, 650), size=(800, 90)), "Loading...", 56, "#5a3d26",
                                term="Loading/Loading"),
                  ])
    transition = node("TransitionAnim", [
        {"type": "Animator", "controller": "Transition", "unscaledTime": True}, {"type": "TransitionAnim"}],
        children=[node("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 100},
                                  {"type": "RectTransform"}], layer=5, children=[
            # Its animator (content/animators/Transition.json) fades "Bg" and pops "Badge" in and out.
            ui("Cover", stretch(), active=False, children=[
                ui("Bg", stretch(), [image([0.176, 0.227, 0.29, 0])]),
                ui("Badge", rect(pos=(0, 80), size=(600, 700)), scale=(0, 0, 1), children=[
                    house_icon("House", rect(pos=(0, 120), size=(400, 400)), "#fdfaf3", "#f08a3c", "#8a6240"),
                    text_node("Label", rect(pos=(0, -260), size=(600, 100)), "Loading...", 60, bold=True,
                              term="Loading/Loading"),
                ]),
            ])])])
    level_material = node("LevelMaterial", [{"type": "LevelMaterial", "mainMaterial": "Room",
                                             "allLevelTextures": ROOM_TEXTURES}])
    audio = node("AudioManager", [{"type": "AudioManager", "audioSource": "Effects", "background": "Music"}], children=[
        node("Effects", [{"type": "AudioSource", "playOnAwake": False}]),
        node("Music", [{"type": "AudioSource", "clip": "Music", "volume": 0.45, "loop": True, "playOnAwake": False}]),
    ])
    # The managers that live for the run come first: on equal execution order the file order counts, and the
    # room textures' manager has to be there when the loading manager restores the progression (a stored
    # position past the end of the list starts a new cycle at once, which asks it for a new texture).
    return {"nodes": [
        transition, level_material, audio,
        # Language, advertising and furniture icons live for the run from here on.
        {"prefab": "Services"}, {"prefab": "IconManager"},
        node("Main Camera", [{"type": "Camera", "backgroundColor": "#f6e6cc"}], tag="MainCamera", pos=(0, 1, -10)),
        node("LoadingManager", [{"type": "LoadingManager", "progressImage": "/Canvas/Bar/Fill",
                                 "progressText": "/Canvas/Bar/Percent"}]),
        canvas,
    ]}


# ---------------------------------------------------------------- materials

def materials():
    write("materials/Room.json", {"color": "#ffffff", "look": "Lit", "textures": {"_MainTex": ROOM_TEXTURES[0]},
                                  "mainTextureScale": [3, 2]})
    floors = {
        "FloorOak": "gen:stripes:#c99a62:#b58450:10:h",
        "FloorWalnut": "gen:stripes:#8d5d3d:#7a4d31:10:h",
        "FloorTile": "gen:checker:#ece8df:#cbc4b7:8",
        "FloorCarpet": "gen:noise:#a3b0cc:#8391b3:16:3",
        "FloorMint": "gen:checker:#d7efe3:#b5dcc8:6",
    }
    for name, tex in floors.items():
        write("materials/%s.json" % name, {"color": "#ffffff", "look": "Lit", "textures": {"_MainTex": tex},
                                           "mainTextureScale": [4, 4]})


# Volumes of the effects: the frequent clicks sit lower than the rare fanfares.
AUDIO_VOLUMES = [("Check", 0.7), ("Microwave", 0.8), ("MicrowaveDone", 0.9), ("Victory", 1.0), ("FridgeCheck", 0.8),
                 ("FridgePull", 0.8), ("FridgePush", 0.8), ("FridgeError", 0.7), ("Photograph", 1.0),
                 ("SwitchFurniture", 0.8), ("Fail", 0.9), ("Check2", 0.6), ("Synthesis", 0.9), ("Brick", 0.9),
                 ("LevelDone", 1.0), ("BarbellFail", 0.9), ("BarbellVictory", 0.9)]


def resources():
    write("resources/AudioData.json", {"data": [{"audioType": name, "audio": name, "volume": v}
                                                for name, v in AUDIO_VOLUMES]})
    write("resources/MainCameraBlends.json", {
        "defaultBlend": {"style": "EaseInOut", "time": 1},
        "customBlends": [
            {"from": "RoomCamera", "to": "GameCamera", "style": "EaseInOut", "time": 1},
            {"from": "GameCamera", "to": "RoomCamera", "style": "EaseInOut", "time": 1},
        ]})


def main():
    clear_prop_meshes()
    materials()
    resources()
    hint_icons()
    write("animators/Hand.json", hand_animator())
    write("prefabs/LevelBase.json", level_base())
    write("scenes/Loading.json", loading_scene())
    modules = family_modules()
    for m in modules:
        m.write()
    kinds = all_kinds(modules)
    names = ["Loading"] + ["Level%02d" % i for i in range(1, LEVELS + 1)] + ["Build"]
    for i, (theme, level_kinds) in enumerate(plan_levels(kinds), start=1):
        write("scenes/Level%02d.json" % i, level_scene(i, theme, level_kinds))
    write("scenes/scenes.json", {"scenes": names})
    print("wrote %d scenes, the level base, materials and the hand animator" % len(names))


if __name__ == "__main__":
    main()
