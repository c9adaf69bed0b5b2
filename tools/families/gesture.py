#!/usr/bin/env python3
"""The gesture tasks: a crooked picture to straighten on a side wall (Righting), a cobweb with
spiders to sweep from a corner (SpiderWeb), and a piece of furniture to replace with one of four
new models (SwitchFurniture).

Each task prefab goes under the level parent; what stays in the room once a task is done (the
picture, the new furniture) is a separate "<Task>Model" prefab placed at the same pose as a
scene root. Task frames: origin on the surface, front toward local -Z.

Run by tools/make_content.py (write() and KINDS); on its own: python3 tools/families/gesture.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from make_content import node, model, mat, ui, rect, stretch, image, label, text_node, panel, button  # noqa: E402
from make_content import task_prompt  # noqa: E402
from make_content import write as write_json  # noqa: E402
import meshgen  # noqa: E402

KINDS = [
    {"task": "Righting", "model": "RightingModel", "family": "righting", "surface": "side", "half": 0.5,
     "levelType": "Default", "easy": True},
    {"task": "SpiderWeb", "model": None, "family": "spiderweb", "surface": "corner", "half": 0.6,
     "levelType": "Default", "easy": False, "instance": lambda pos, rot: spider_web_instance(pos, rot)},
    {"task": "SwitchFurniture", "model": "SwitchFurnitureModel", "family": "furniture", "surface": "back",
     "half": 0.55, "levelType": "Choose", "easy": True},
]

PROMPT_SCALE = 0.0026


def prompt(term, text, pos):
    return task_prompt(text, term, pos, scale=PROMPT_SCALE)


def box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "center": list(center), "size": list(size)}


def rot_x(p, deg):
    """Turns p about +X as the engine does (+Y toward +Z)."""
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


# ---------------------------------------------------------------- picture righting

# The frame hangs from a nail; its node's local X axis is the wall's normal, so its X angle is
# the tilt. The picture inside is turned by +PICTURE_TURN, so it hangs level at a tilt of
# -PICTURE_TURN, the task's doneRotate.
DONE_ROTATE = -36
PICTURE_TURN = 36
START_TILT = -14            # 22 degrees clockwise as seen from the room
NAIL = (0, 0.38, 0)         # task frame
PIC_W, PIC_H, PIC_BORDER, PIC_DEPTH = 0.72, 0.54, 0.06, 0.04
PIC_DROP = 0.33             # from the nail down to the picture's centre
PLAY_CAMERA = (0, 0.05, -2.0)


def picture_mesh():
    """The frame's border (wall normal along +X, width along +Z), centred on the origin."""
    w, h, b, d = PIC_W, PIC_H, PIC_BORDER, PIC_DEPTH
    bars = [((d, b, w), (0, (h - b) / 2, 0)), ((d, b, w), (0, -(h - b) / 2, 0)),
            ((d, h - 2 * b, b), (0, 0, (w - b) / 2)), ((d, h - 2 * b, b), (0, 0, -(w - b) / 2))]
    return meshgen.merged(*[meshgen.rounded_box(size, radius=0.008, center=c) for size, c in bars])


def righting_model(c):
    """The picture that stays on the wall: nail, frame (photoFrameModel) and the art inside it."""
    front = PIC_DEPTH / 2 + 0.005
    art_w, art_h = PIC_W - 2 * PIC_BORDER, PIC_H - 2 * PIC_BORDER
    art = [
        model("Sky", "cube", "", pos=(front - 0.012, 0, 0), scale=(0.004, art_h, art_w), material="gen:unlit:#9fd3f0"),
        model("Sun", "sphere", "", pos=(front - 0.008, art_h * 0.22, art_w * 0.26), scale=(0.006, 0.09, 0.09),
              material="gen:unlit:#ffd35c"),
        # Hills no deeper below the art than the border is wide, so the border hides their lower halves.
        model("HillBack", "sphere", "", pos=(front - 0.01, -art_h / 2 + 0.05, -art_w * 0.22),
              scale=(0.006, 2 * (PIC_BORDER + 0.05), art_w * 0.56), material="gen:unlit:#7cc26a"),
        model("HillFront", "sphere", "", pos=(front - 0.009, -art_h / 2 + 0.02, art_w * 0.2),
              scale=(0.006, 2 * (PIC_BORDER + 0.02), art_w * 0.6), material="gen:unlit:#4f9d4a"),
        model("House", "cube", "", pos=(front - 0.008, -art_h * 0.12, -art_w * 0.12), scale=(0.004, 0.08, 0.09),
              material="gen:unlit:#f4f1ea"),
        model("Roof", "cube", "", pos=(front - 0.007, -art_h * 0.12 + 0.055, -art_w * 0.12), rot=(45, 0, 0),
              scale=(0.004, 0.065, 0.065), material="gen:unlit:#c8553d"),
    ]
    border = {"type": "MeshRenderer", "mesh": "meshes/RightingFrame.obj", "materials": [mat(c["wood2"])]}
    cord_len = math.hypot(PIC_DROP - PIC_H / 2 + 0.02, PIC_W * 0.3)
    cord_angle = math.degrees(math.atan2(PIC_W * 0.3, PIC_DROP - PIC_H / 2 + 0.02))
    cord_mid = (-(PIC_DROP - PIC_H / 2 + 0.02) / 2)
    picture = node("Picture", pos=(0, 0, 0), rot=(PICTURE_TURN, 0, 0), children=[
        node("Border", [border], pos=(PIC_DEPTH / 2 + 0.004, -PIC_DROP, 0)),
        node("Art", pos=(0, -PIC_DROP, 0), children=art),
        # From the nail down to the frame's top edge on either side.
        model("CordL", "cylinder", "#5c4330", pos=(0.01, cord_mid, -PIC_W * 0.15), rot=(cord_angle, 0, 0),
              scale=(0.004, cord_len / 2, 0.004)),
        model("CordR", "cylinder", "#5c4330", pos=(0.01, cord_mid, PIC_W * 0.15), rot=(-cord_angle, 0, 0),
              scale=(0.004, cord_len / 2, 0.004)),
    ])
    # Mount: +X toward the room, +Z along the wall to the right as seen from the room.
    return node("RightingModel", children=[
        model("Nail", "cylinder", "#8e99a3", pos=(NAIL[0], NAIL[1], -0.02), rot=(90, 0, 0), scale=(0.012, 0.02, 0.012)),
        node("Mount", pos=NAIL, rot=(0, 90, 0), children=[
            node("Frame", pos=(0.0, 0, 0), rot=(START_TILT, 0, 0), children=[picture])]),
    ])


def dotted_outline():
    """Dashes around where the picture hangs straight, a little in front of it."""
    cx, cy, z = 0.0, NAIL[1] - PIC_DROP, -0.06
    dash, gap, thick = 0.045, 0.03, 0.012
    dashes = []

    def run(x0, y0, x1, y1):
        length = math.hypot(x1 - x0, y1 - y0)
        n = max(1, int((length + gap) / (dash + gap)))
        horizontal = abs(y1 - y0) < 1e-6
        for i in range(n):
            t = (i * (dash + gap) + dash / 2) / length
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            size = (dash, thick, 0.004) if horizontal else (thick, dash, 0.004)
            dashes.append(model("Dash%d" % len(dashes), "cube", "", pos=(x, y, z), scale=size,
                                material="gen:unlit:#ffe066"))

    hw, hh = PIC_W / 2 + 0.02, PIC_H / 2 + 0.02
    run(cx - hw, cy + hh, cx + hw, cy + hh)
    run(cx + hw, cy + hh, cx + hw, cy - hh)
    run(cx + hw, cy - hh, cx - hw, cy - hh)
    run(cx - hw, cy - hh, cx - hw, cy + hh)
    return node("DottedLine", active=False, children=dashes)


def righting_hold_position():
    """Where the right hand holds the crooked frame, in the play camera's space (the hands are
    children of the camera rig, which stands at the camera point when the hand arrives): the
    fingers over the frame's lower edge, right of its middle."""
    edge = (PIC_DEPTH / 2, -PIC_DROP - PIC_H / 2, PIC_W * 0.28)
    x, y, z = rot_x(edge, START_TILT + PICTURE_TURN)   # mount space
    task = (z + NAIL[0], y + NAIL[1], -x + NAIL[2])      # mount +X is task -Z, mount +Z is task +X
    hand = (task[0], task[1] - 0.09, task[2] - 0.06)
    return [round(hand[i] - PLAY_CAMERA[i], 4) for i in range(3)]


def righting_task():
    comp = {"type": "Righting", "levelInfo": {"levelType": "Default"}, "playCamera": "CameraPoint",
            "cameraFieldOfView": 60, "photoFrameModel": "/RightingModel/Mount/Frame",
            "rightHandDefaultParent": "/LevelBase/Main Camera", "dottedLineTip": "DottedLine",
            "offs": [START_TILT, 0], "rotateSpeed": 0.1, "doneRotate": DONE_ROTATE,
            "leftHandAwayZ": -2, "rightHandHoldPosition": righting_hold_position(), "rightHandAwayZ": -2}
    cy = NAIL[1] - PIC_DROP
    return node("Righting", [comp, box((PIC_W + 0.2, PIC_H + 0.3, 0.12), (0, cy, -0.06))], children=[
        prompt("Task/Righting", "Straighten the picture", (0, cy + PIC_H / 2 + 0.2, -0.15)),
        node("DonePosition", pos=(0, cy, -0.2)),
        node("CameraPoint", pos=PLAY_CAMERA),
        dotted_outline(),
    ])


def write_righting(c):
    meshgen.write_obj("meshes/RightingFrame.obj", picture_mesh(), "picture frame border, wall normal along +X")
    write_json("prefabs/Righting.json", righting_task())
    write_json("prefabs/RightingModel.json", righting_model(c))


# ---------------------------------------------------------------- spider web

# The web hangs across the corner WEB_DEPTH in front of the task's origin (toward the room), where
# the two walls stand WEB_WALL to either side; radial threads run out to the walls.
WEB_DEPTH = -0.35
WEB_WALL = 0.19 - WEB_DEPTH * 1.0      # the walls meet 0.19 m behind the origin, at right angles
WEB_RADIUS = 0.58
WEB_SPOKES = 14
WEB_RINGS = 7
THREAD = 0.009
SPIDER_CAMERA = (0, -0.25, -2.1)
# The broom's band, in the player hand's local heights (it rests at -0.4).
HAND_MIN, HAND_MAX = -0.72, 0.12


def web_mesh():
    """Radial threads out to the walls and rings of sagging spiral between them, as thin strips
    facing the room (-Z), centred on the origin."""
    m = meshgen.Mesh()

    def strip(a, b, width=THREAD):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        out = (0, 0, -1)
        i = [m.vertex((a[0] + nx, a[1] + ny, 0), out), m.vertex((b[0] + nx, b[1] + ny, 0), out),
             m.vertex((b[0] - nx, b[1] - ny, 0), out), m.vertex((a[0] - nx, a[1] - ny, 0), out)]
        m.quad(i[0], i[1], i[2], i[3], out)

    def reach(angle):
        c = math.cos(angle)
        return min(WEB_RADIUS * 1.25, WEB_WALL / abs(c)) if abs(c) > 1e-6 else WEB_RADIUS * 1.25

    angles = [2 * math.pi * (k + 0.3) / WEB_SPOKES for k in range(WEB_SPOKES)]
    for a in angles:
        r = reach(a)
        strip((0, 0), (r * math.cos(a), r * math.sin(a)), THREAD * 1.3)
    for ring in range(1, WEB_RINGS + 1):
        radius = WEB_RADIUS * ring / WEB_RINGS
        for k in range(WEB_SPOKES):
            a0, a1 = angles[k], angles[(k + 1) % WEB_SPOKES]
            r0, r1 = min(radius, reach(a0)), min(radius, reach(a1))
            p0 = (r0 * math.cos(a0), r0 * math.sin(a0))
            p1 = (r1 * math.cos(a1), r1 * math.sin(a1))
            # Each thread of the spiral sags a little toward the middle between its spokes.
            mid = ((p0[0] + p1[0]) * 0.47, (p0[1] + p1[1]) * 0.47)
            strip(p0, mid)
            strip(mid, p1)
    return m


def web_shapes(base):
    """Swept at the top: the upper half torn down into a clump; at the bottom: the lower half up."""
    def torn(sign):
        def fn(p, uv):
            x, y, z = p
            if y * sign <= 0:
                return (x, y, z)
            return (x * 0.8, y * 0.22, z - 0.02)
        return fn
    return [("SweptTop", base.with_positions(torn(1))), ("SweptBottom", base.with_positions(torn(-1)))]


def spider_animator():
    """"Run" on: the legs scurry; off: they twitch now and then."""
    def legs(swing, length):
        tracks = []
        for i in range(8):
            side = 1 if i < 4 else -1
            base = leg_pose(i)
            # Neighbouring legs swing against each other.
            sign = side * (1 if i % 2 == 0 else -1)
            keys = [{"time": 0, "value": list(base)},
                    {"time": length * 0.25, "value": [base[0], base[1] + swing * sign, base[2]]},
                    {"time": length * 0.75, "value": [base[0], base[1] - swing * sign, base[2]]},
                    {"time": length, "value": list(base)}]
            tracks.append({"path": "Legs/Leg%d" % i, "property": "localRotation", "keys": keys})
        return {"length": length, "tracks": tracks}

    return {
        "parameters": [{"name": "Run", "type": "Bool", "default": False}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "loop": True, "length": 1.6, "clip": legs(6, 1.6),
             "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "mode": "True"}], "duration": 0.1}]},
            {"name": "Run", "loop": True, "length": 0.24, "clip": legs(28, 0.24),
             "transitions": [{"to": "Idle", "conditions": [{"parameter": "Run", "mode": "False"}], "duration": 0.1}]},
        ],
    }


def leg_pose(i):
    """Leg i's turn at rest: fanned from forward (front pair) to backward (back pair), lifted a little."""
    side = 1 if i < 4 else -1
    return (0, -side * (50 - (i % 4) * 33), side * (25 - (i % 4) * 4))


def spider(name, pos, kind, move=(), stop=None, scale=1.0):
    """A black spider whose back faces the room; its forward (+Z) points up the web."""
    legs = []
    for i in range(8):
        side = 1 if i < 4 else -1
        z = 0.035 - (i % 4) * 0.025
        legs.append(node("Leg%d" % i, pos=(side * 0.025, 0, z), rot=leg_pose(i), children=[
            model("Upper", "cylinder", "#1d1d22", pos=(side * 0.04, 0.012, 0), rot=(0, 0, side * -70),
                  scale=(0.007, 0.035, 0.007)),
            model("Lower", "cylinder", "#1d1d22", pos=(side * 0.085, -0.01, 0), rot=(0, 0, side * 35),
                  scale=(0.006, 0.03, 0.006))]))
    comp = {"type": "SpiderController", "movePos": [list(p) for p in move], "isFall": kind == "fall",
            "isStop": kind == "stop"}
    if stop is not None:
        comp["stopPos"] = list(stop)
    return node(name, [comp, {"type": "Animator", "controller": "Spider"},
                       {"type": "Rigidbody", "mass": 0.05, "isKinematic": True}],
                pos=pos, rot=(-90, 0, 0), scale=scale, children=[
        model("Abdomen", "sphere", "#26262c", pos=(0, 0.01, -0.04), scale=(0.075, 0.06, 0.09)),
        model("Body", "sphere", "#33333a", pos=(0, 0.008, 0.02), scale=(0.05, 0.04, 0.05)),
        model("EyeL", "sphere", "#ffffff", pos=(-0.012, 0.022, 0.043), scale=0.012),
        model("EyeR", "sphere", "#ffffff", pos=(0.012, 0.022, 0.043), scale=0.012),
        model("Mark", "sphere", "#c0392b", pos=(0, 0.04, -0.045), scale=(0.03, 0.01, 0.035)),
        node("Legs", children=legs)])


def spider_web_task(corner_side):
    """The web and three spiders across a back corner; `corner_side` is +1 for the corner on the
    left as seen from the room, -1 for the right one (the escape runs toward the open wall)."""
    d = WEB_DEPTH - 0.01
    spiders = [
        # Runs off at the first touch, out along a thread to the wall.
        spider("Runner", (0.12, 0.18, d), "run", move=[(0.3, 0.34, d), (WEB_WALL - 0.02, 0.55, d),
                                                       (WEB_WALL - 0.02, 1.3, d)]),
        # Drops off the web.
        spider("Dropper", (-0.22, 0.05, d), "fall", scale=0.85),
        # Hides at the rim, then runs off at the third stroke.
        spider("Waiter", (0.05, -0.25, d), "stop", stop=waiter_stop(),
               move=[(-0.42, -0.2, d), (-WEB_WALL + 0.02, 0.3, d), (-WEB_WALL + 0.02, 1.3, d)], scale=1.1),
    ]
    comp = {"type": "SpiderWeb", "levelInfo": {"levelType": "Default"}, "playCamera": "CameraPoint",
            "cameraFieldOfView": 60, "isThereTool": True, "toolType": "Broom", "spiderWeb": "Web",
            "spiders": "Spiders", "handMaxPos": HAND_MAX, "handMinPos": HAND_MIN, "broomType": "Top"}
    web = {"type": "SkinnedMeshRenderer", "mesh": "meshes/SpiderWeb.json",
           "materials": ["gen:transparent:#f4f4f4e0"]}
    return node("SpiderWeb", [comp, box((1.2, 1.2, 0.2), (0, 0, WEB_DEPTH - 0.05))], children=[
        prompt("Task/SpiderWeb", "Sweep away the cobwebs", (0, 0.78, WEB_DEPTH - 0.1)),
        node("DonePosition", pos=(0, 0, WEB_DEPTH - 0.15)),
        node("CameraPoint", pos=SPIDER_CAMERA, rot=(-8, 0, 0)),
        node("Web", [web], pos=(0, 0, WEB_DEPTH)),
        node("Spiders", children=spiders),
    ])


def waiter_stop():
    """Where the waiting spider hides, at the rim of the web, in the task's own space."""
    return (-0.3, -0.42, WEB_DEPTH - 0.01)


def spider_web_instance(pos, rot):
    """What a level sets on its spider web: the waiting spider's stopPos is a world position,
    so it follows the task's placement (a turn about the vertical only, as tasks are placed;
    the spiders' parent sits at the task's origin). The prefab keeps the task-space point,
    which is the world point of a web placed at the origin."""
    assert rot[0] == 0 and rot[2] == 0, "a spider web is only turned about the vertical"
    yaw = math.radians(rot[1])
    x, y, z = waiter_stop()
    # A turn of yaw degrees about +Y, as the engine's Euler angles turn: +X goes to -Z at 90.
    world = (pos[0] + x * math.cos(yaw) + z * math.sin(yaw), pos[1] + y,
             pos[2] - x * math.sin(yaw) + z * math.cos(yaw))
    return {"Spiders/Waiter": {"components": {"SpiderController": {"stopPos": [round(v, 4) for v in world]}}}}


def write_spider_web():
    base = web_mesh()
    meshgen.write_blend("meshes/SpiderWeb.json", base, web_shapes(base), "cobweb across a corner, strips facing -Z")
    write_json("animators/Spider.json", spider_animator())
    write_json("prefabs/SpiderWeb.json", spider_web_task(1))


# ---------------------------------------------------------------- furniture choice

# An old, worn armchair against the back wall, and four new ones to choose from; the last is the
# premium one, taken by watching an advertisement. (name, body colour, cushion colour, legs colour,
# style)
ARMCHAIRS = [
    ("Blue", "#4f7cc2", "#e9eef7", "#5c4330", "round"),
    ("Green", "#3d8a77", "#f2e9d8", "#8a6240", "square"),
    ("Coral", "#e07a5f", "#f7ede2", "#3d3d3d", "round"),
    ("Royal", "#7b3fa0", "#f6d56b", "#d4af37", "wing"),
]
OLD_CHAIR = ("Old", "#9c8f7e", "#b8ad9c", "#5c5249", "square")
PANEL_H = 600
CARD = 220


def armchair_meshes(style):
    """Body (frame, arms, back) and cushions of an armchair facing -Z, its back at +Z."""
    w, d = 0.92, 0.86
    parts = [meshgen.rounded_box((w, 0.26, d), 0.06, center=(0, 0.25, 0))]
    arm_h = 0.62 if style != "wing" else 0.66
    r = 0.09 if style == "round" else 0.035
    for x in (-1, 1):
        parts.append(meshgen.rounded_box((0.16, arm_h - 0.12, d), r, center=(x * (w / 2 - 0.08), 0.12 + (arm_h - 0.12) / 2, 0)))
    back_h = 0.95 if style != "wing" else 1.1
    parts.append(meshgen.rounded_box((w, back_h - 0.12, 0.2), r, center=(0, 0.12 + (back_h - 0.12) / 2, d / 2 - 0.1)))
    if style == "wing":
        for x in (-1, 1):
            parts.append(meshgen.rounded_box((0.12, 0.42, 0.34), 0.05, center=(x * (w / 2 - 0.06), 0.86, d / 2 - 0.22)))
    cushions = [meshgen.rounded_box((w - 0.34, 0.13, d - 0.26), 0.05, center=(0, 0.44, -0.06)),
                meshgen.rounded_box((w - 0.36, back_h - 0.5, 0.12), 0.05, center=(0, 0.44 + (back_h - 0.5) / 2, d / 2 - 0.24))]
    legs = [meshgen.cylinder(0.028, 0.12, segments=12).moved((x * (w / 2 - 0.08), 0, z * (d / 2 - 0.08)))
            for x in (-1, 1) for z in (-1, 1)]
    return meshgen.merged(*parts), meshgen.merged(*cushions), meshgen.merged(*legs)


def armchair(name, colors, active=True, worn=False):
    label_, body, cushion, legs, style = colors
    stem = "meshes/Armchair%s" % label_
    b, c, l = armchair_meshes(style)
    meshgen.write_obj(stem + "Body.obj", b, "armchair %s: frame, arms and back" % label_)
    meshgen.write_obj(stem + "Cushions.obj", c, "armchair %s: cushions" % label_)
    meshgen.write_obj(stem + "Legs.obj", l, "armchair %s: legs" % label_)
    kids = [node("Body", [{"type": "MeshRenderer", "mesh": stem + "Body.obj", "materials": [mat(body)]}]),
            node("Cushions", [{"type": "MeshRenderer", "mesh": stem + "Cushions.obj", "materials": [mat(cushion)]}]),
            node("Legs", [{"type": "MeshRenderer", "mesh": stem + "Legs.obj", "materials": [mat(legs)]}])]
    if worn:
        kids += [model("Patch", "cube", "#6f8a5c", pos=(0.18, 0.515, -0.2), rot=(0, 20, 0), scale=(0.16, 0.012, 0.14)),
                 model("Tear", "cube", "#5a4f44", pos=(-0.2, 0.75, 0.19), rot=(0, 0, 35), scale=(0.2, 0.02, 0.01)),
                 model("Stuffing", "sphere", "#f4f1ea", pos=(-0.2, 0.75, 0.17), scale=(0.07, 0.05, 0.03))]
    if style == "wing":
        kids += [model("Button%d" % i, "sphere", "#d4af37", pos=(x, y, 0.19), scale=0.03)
                 for i, (x, y) in enumerate([(-0.15, 0.7), (0.15, 0.7), (0, 0.85), (-0.15, 1.0), (0.15, 1.0)])]
    return node(name, children=kids, active=active)


def chair_icon(colors):
    """A little armchair drawn with rectangles, for the choice cards."""
    _, body, cushion, legs, style = colors
    back_h = 96 if style == "wing" else 84
    return ui("Icon", rect(pos=(0, 10), size=(150, 150)), children=[
        ui("Back", rect(pos=(0, 10 + (back_h - 84) / 2), size=(110, back_h)), [image(body, raycast=False)]),
        ui("Seat", rect(pos=(0, -30), size=(130, 36)), [image(cushion, raycast=False)]),
        ui("ArmL", rect(pos=(-62, -22), size=(26, 62)), [image(body, raycast=False)]),
        ui("ArmR", rect(pos=(62, -22), size=(26, 62)), [image(body, raycast=False)]),
        ui("LegL", rect(pos=(-50, -66), size=(12, 20)), [image(legs, raycast=False)]),
        ui("LegR", rect(pos=(50, -66), size=(12, 20)), [image(legs, raycast=False)]),
    ])


def choice_card(i, colors, premium):
    x = (i - (len(ARMCHAIRS) - 1) / 2) * (CARD + 26)
    kids = [ui("Face", stretch(8), [image("#fdfaf3", raycast=False)]),
            ui("Selected", stretch(-6), [image("#ffd23f", raycast=False)]),
            chair_icon(colors)]
    if premium:
        kids.append(panel("AdBadge", rect((1, 1), pivot=(1, 1), pos=(6, 6), size=(92, 56)), "#f08a3c", children=[
            text_node("Label", stretch(4), "AD", 34, bold=True)]))
    # The "Selected" rim is the toggle's mark: drawn behind the card while it is on.
    kids.insert(0, kids.pop(1))
    return ui("Item%d" % i, rect(pos=(x, 40), size=(CARD, CARD)),
              [image("#00000040"), {"type": "Toggle", "targetGraphic": "Face", "graphic": "Selected",
                                    "group": "..", "isOn": False}], kids)


def switch_panel():
    cards = [choice_card(i, c, i == len(ARMCHAIRS) - 1) for i, c in enumerate(ARMCHAIRS)]
    replace = button("ReplaceBtn", rect(pos=(0, -PANEL_H / 2 + 100), size=(460, 130)), "#43a857", "Done", 60,
                     term="Task/Done", active=False)
    ad = button("AdBtn", rect(pos=(0, -PANEL_H / 2 + 100), size=(460, 130)), "#f08a3c", "Get it", 60,
                term="Reward/Get", extra=[{"type": "AdButtonStatus"}], active=False)
    ad["children"].append({"prefab": "AdLoad"})
    content = ui("SwitchContent", rect((0, 0), (1, 0), pivot=(0.5, 0.5), pos=(0, -1500), size=(0, PANEL_H)),
                 [image("#00000000")], active=False, children=[
        panel("Bg", stretch(), "#2f3b52", border="#1e2633"),
        text_node("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -26), size=(900, 80)), "Replace the furniture", 52,
                  bold=True, term="Task/SwitchFurniture"),
        ui("List", rect(pos=(0, 40), size=(4 * CARD + 3 * 26, CARD)),
           [{"type": "ToggleGroup", "allowSwitchOff": True}], cards),
        replace, ad,
    ])
    # Laid out by the width, so the four cards fit a tall screen too.
    return node("SwitchUi", [{"type": "Canvas", "matchWidthOrHeight": 0, "sortingOrder": 5},
                             {"type": "RectTransform"}], layer=5, children=[content])


def switch_effect():
    return node("SwitchBathtubEffect", [{
        "type": "ParticleEffect", "duration": 0.6, "loop": False, "startLifetime": 0.9, "startSpeed": 1.6,
        "startSize": 0.09, "startColor": [1, 1, 1, 0.9], "endAlpha": 0, "gravity": -0.2, "emissionRate": 0,
        "bursts": [{"time": 0, "count": 40}], "shape": "Sphere", "shapeRadius": 0.45, "playOnAwake": False}],
        pos=(0, 0.55, 0))


def switch_task():
    comp = {"type": "SwitchFurniture", "levelInfo": {"levelType": "Choose"}, "playCamera": "CameraPoint",
            "cameraFieldOfView": 60, "switchContent": "SwitchUi/SwitchContent", "doneCamera": "FinishedView",
            "switchNewModelList": "/SwitchFurnitureModel/Models"}
    return node("SwitchFurniture", [comp, box((1.0, 1.05, 0.95), (0, 0.52, 0))], children=[
        prompt("Task/SwitchFurniture", "Replace the furniture", (0, 1.3, -0.2)),
        node("DonePosition", pos=(0, 0.7, -0.3)),
        # Above and in front, looking down on the chair; it sits in the upper part of the screen, over the panel.
        node("CameraPoint", pos=(0, 1.55, -2.4), rot=(26, 0, 0)),
        node("FinishedView", pos=(0, 1.9, -3.2), rot=(24, 0, 0)),
        armchair("DefaultModel", OLD_CHAIR, worn=True),
        switch_effect(),
        switch_panel(),
    ])


def write_switch_furniture():
    write_json("prefabs/SwitchFurniture.json", switch_task())
    models = [armchair("Model%d" % i, c, active=False) for i, c in enumerate(ARMCHAIRS)]
    write_json("prefabs/SwitchFurnitureModel.json", node("SwitchFurnitureModel", children=[node("Models", children=models)]))


# ---------------------------------------------------------------- all of it

PALETTE = {"wood": "#b07d52", "wood2": "#7a5231", "accent": "#e9c46a", "accent2": "#e76f51", "fabric": "#5d7fa8"}


def write():
    write_righting(PALETTE)
    write_spider_web()
    write_switch_furniture()


if __name__ == "__main__":
    write()
    print("wrote the gesture tasks' prefabs and meshes")
