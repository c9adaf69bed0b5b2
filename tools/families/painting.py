"""The rubbing tasks: wall painting (Coloring, on a side wall), stain scrubbing (Stains, a sofa
against the back wall) and knife cleaning (StainsKnife, a knife on a table). Each writes its task
prefab, the model that stays in the room once done, and its generated meshes and textures
(paint masks and the looks under them, as PNG).

Run through tools/make_content.py, or alone: python3 tools/families/painting.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import meshgen  # noqa: E402
from make_content import button, image, mat, node, rect, stretch, text_node, ui  # noqa: E402
from make_content import task_prompt  # noqa: E402
from content.writer import png_bytes  # noqa: E402
from make_content import write as write_json  # noqa: E402

CONTENT = meshgen.CONTENT

KINDS = [
    {"task": "Coloring", "model": "ColoringModel", "family": "painting", "surface": "side", "half": 0.8,
     "levelType": "Default", "easy": False},
    {"task": "Stains", "model": "StainsModel", "family": "stains", "surface": "back", "half": 0.72,
     "levelType": "Default", "easy": False, "themes": ["living", "bedroom", "study"]},
    {"task": "StainsKnife", "model": "StainsKnifeModel", "family": "knife", "surface": "table", "half": 0.3,
     "levelType": "Choose", "easy": False, "themes": ["kitchen", "living"]},
    {"task": "Wallpaper", "model": "WallpaperModel", "family": "wallpaper", "surface": "side", "half": 0.75,
     "levelType": "Default", "easy": False},
]


# ---------------------------------------------------------------- textures

def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def write_png(rel, width, height, pixel):
    """content/<rel>: an RGBA PNG; pixel(x, y) gives (r, g, b, a) bytes for row y from the top."""
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, pixel))
    return rel


def blobs(seed, count, size, r_min, r_max, margin=0.12):
    """Random round blotches in texture space: (u, v, radius, wobble seed)."""
    rnd = random.Random(seed)
    out = []
    while len(out) < count:
        u, v = rnd.uniform(margin, 1 - margin), rnd.uniform(margin, 1 - margin)
        rad = rnd.uniform(r_min, r_max)
        if all(math.hypot(u - a, v - b) > rad + r + 0.03 for a, b, r, _ in out):
            out.append((u, v, rad, rnd.random() * 10))
    return out


def blob_depth(blist, u, v):
    """How far inside the nearest blotch (u, v) lies: > 0 inside, with a wobbly rim."""
    best = -1.0
    for bu, bv, rad, w in blist:
        ang = math.atan2(v - bv, u - bu)
        edge = rad * (1 + 0.18 * math.sin(3 * ang + w) + 0.1 * math.sin(5 * ang + 2 * w))
        best = max(best, 1 - math.hypot(u - bu, v - bv) / edge)
    return best


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def noise(x, y, seed):
    h = (x * 73856093) ^ (y * 19349663) ^ (seed * 83492791)
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    return ((h >> 8) & 0xFF) / 255.0


# ---------------------------------------------------------------- shared pieces

def prompt(text, term, pos, width=None):
    return task_prompt(text, term, pos, width=width)


def bar_panel(name, title, term, fill_name, fill_color, raw=False, y=-300):
    """A banner at the top of the screen with a title and a progress bar (canvas group at alpha 0).
    With `raw`, a thin second bar under it shows the raw coverage the task reads."""
    bar = ui("Bar", rect((0.5, 0), pos=(0, 40), size=(760, 56)), [image("#3b2a1c")], children=[
        ui("Track", stretch(6), [image("#f7efe1", raycast=False)]),
        ui(fill_name, stretch(6), [image(fill_color, raycast=False, imageType="Filled", fillMethod="Horizontal",
                                         fillOrigin=0, fillAmount=0)]),
    ])
    kids = [ui("Face", stretch(6), [image("#fff8ecf0", raycast=False)]),
            text_node("Title", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(800, 80)), title, 50, "#5a3d26",
                      bold=True, term=term),
            bar]
    if raw:
        # Read by the task, not shown: the bar above is the one the player follows.
        kids.append(ui("Raw", rect((0.5, 0), pos=(0, 6), size=(760, 8)), [
            image("#00000000", raycast=False, imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                  fillAmount=0)]))
    return ui(name, rect((0.5, 1), pos=(0, y), size=(860, 190)),
              [image("#00000040", raycast=False), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}], kids)


def overlay(name, children):
    """A screen canvas of the task, hidden until play."""
    return node(name, [{"type": "Canvas", "sortingOrder": 5, "matchWidthOrHeight": 0.5}, {"type": "RectTransform"}],
                children, active=False, layer=5)


def mesh_renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [material]}


def part(name, mesh, color, pos=(0, 0, 0), rot=None, scale=None, material=None, **kw):
    return node(name, [mesh_renderer(mesh, material or mat(color))], pos=pos, rot=rot, scale=scale, **kw)


def brush(radius, color):
    return node("Tool", [{"type": "PaintBrush", "radius": radius, "color": color}], active=False)


def paint_surface(name, mesh, mask, base, resolution=128, pos=(0, 0, 0), rot=None, extra=None, collider_on=True,
                  material="gen:lit:#ffffff"):
    """A paintable surface: drawn mesh, mesh collider tagged "Broken", the paint (disabled) and its
    coverage counter (disabled)."""
    comps = [mesh_renderer(mesh, material),
             {"type": "MeshCollider", "mesh": mesh, "enabled": collider_on},
             {"type": "PaintSurface", "enabled": False, "resolution": resolution, "mask": mask, "baseTexture": base,
              "mesh": mesh},
             {"type": "PaintCoverage", "enabled": False}]
    return node(name, comps + (extra or []), pos=pos, rot=rot, tag="Broken")


# ---------------------------------------------------------------- wall painting

WALL_W, WALL_H = 0.88, 0.9
STRIPS = 4
PLASTER = "#efe6d6"
FILLER = "#fbf7ef"
FRESH = ["#9cc9b4", "#a6cfbb", "#9cc9b4", "#a6cfbb"]


def coloring_textures():
    holes = blobs(31, 6, 1, 0.07, 0.12)
    base_c, hole_c, rim_c = _hex(PLASTER), _hex("#b5a38d"), _hex("#6e5d4c")
    rnd = random.Random(8)
    # Cracks running out of each hole: short zig-zag segments in texture space.
    cracks = []
    for bu, bv, rad, _ in holes:
        for _ in range(3):
            ang = rnd.uniform(0, 2 * math.pi)
            u, v = bu + math.cos(ang) * rad, bv + math.sin(ang) * rad
            for _ in range(4):
                ang += rnd.uniform(-0.7, 0.7)
                nu, nv = u + math.cos(ang) * 0.035, v + math.sin(ang) * 0.035
                cracks.append((u, v, nu, nv))
                u, v = nu, nv

    def crack_near(u, v):
        best = 1.0
        for a, b, c, d in cracks:
            dx, dy = c - a, d - b
            t = max(0.0, min(1.0, ((u - a) * dx + (v - b) * dy) / (dx * dx + dy * dy)))
            best = min(best, math.hypot(u - a - t * dx, v - b - t * dy))
        return best

    def wall(x, y):
        u, v = (x + 0.5) / 128, 1 - (y + 0.5) / 128
        d = blob_depth(holes, u, v)
        c = mix(base_c, (255, 255, 255), noise(x, y, 5) * 0.08)
        if d > 0.25:
            c = mix(hole_c, _hex("#9c8a74"), noise(x, y, 9) * 0.6)  # bare plaster in the hole
        elif d > 0:
            c = mix(rim_c, hole_c, d / 0.25)  # its broken edge
        elif d > -0.2:
            c = mix(c, _hex("#d9cbb6"), (0.2 + d) * 5)  # dust around it
        if crack_near(u, v) < 0.006:
            c = rim_c
        return c + (255,)

    def mask(x, y):
        u, v = (x + 0.5) / 128, 1 - (y + 0.5) / 128
        on = blob_depth(holes, u, v) > -0.2 or crack_near(u, v) < 0.012
        return (255, 255, 255, 255) if on else (0, 0, 0, 255)

    write_png("textures/ColoringWall.png", 128, 128, wall)
    write_png("textures/ColoringMask.png", 128, 128, mask)


def coloring_meshes():
    meshgen.write_obj("meshes/ColoringWall.obj", meshgen.sheet(WALL_W, WALL_H, 8, 8),
                      "the damaged wall patch, facing -Z, uv 0..1 for its paint mask")
    strip_w = WALL_W / STRIPS
    # A strip grows from its bottom edge: its origin is there, the paint rises to WALL_H.
    strip = meshgen.rounded_box((strip_w + 0.004, WALL_H, 0.012), 0.004, 1, center=(0, WALL_H / 2, 0))
    meshgen.write_obj("meshes/ColoringStrip.obj", strip, "one strip of fresh paint, origin at its bottom edge")
    frame = meshgen.merged(
        meshgen.rounded_box((WALL_W + 0.12, 0.06, 0.04), 0.012, 2, center=(0, WALL_H / 2 + 0.03, 0)),
        meshgen.rounded_box((WALL_W + 0.12, 0.06, 0.04), 0.012, 2, center=(0, -WALL_H / 2 - 0.03, 0)),
        meshgen.rounded_box((0.06, WALL_H, 0.04), 0.012, 2, center=(WALL_W / 2 + 0.03, 0, 0)),
        meshgen.rounded_box((0.06, WALL_H, 0.04), 0.012, 2, center=(-WALL_W / 2 - 0.03, 0, 0)))
    meshgen.write_obj("meshes/ColoringFrame.obj", frame, "masking-tape frame around the wall patch")


def coloring_prefabs():
    ui_root = overlay("ColoringUi", [
        bar_panel("PaintPanel", "Rub filler into the cracks", "Task/RubCracks", "Fill", "#f0a23c", raw=True),
        bar_panel("BrushPanel", "Hold to paint the wall", "Task/HoldPaint", "Fill", "#4fae86"),
    ])
    task = node("Coloring", [
        {"type": "Coloring", "playCamera": "CameraPoint", "cameraFieldOfView": 78,
         "wallPaintable": "Wall", "coloringUi": "ColoringUi",
         "coloringDefaultProgress": "ColoringUi/PaintPanel/Raw",
         "coloringCurrentProgress": "ColoringUi/PaintPanel/Bar/Fill",
         "progressBrush": "ColoringUi/BrushPanel/Bar/Fill",
         "fixWall": "/ColoringModel/FixWall",
         "rightHandOffset": [0, 0.35, 0], "checkOffset": [0.05, 0.55, 0],
         "paintHandZ": -0.45, "brushHandZ": -0.45, "paintHandDrop": 0.75, "brushHandDrop": 0.1,
         "handAwayStep": [0, -0.6, -0.6], "paintHandRotate": [20, 25, 25]},
        {"type": "BoxCollider", "center": [0, 0, -0.08], "size": [WALL_W + 0.2, WALL_H + 0.2, 0.1]},
    ], children=[
        prompt("Paint the wall", "Task/WallPaint", (0, WALL_H / 2 + 0.2, -0.12)),
        node("DonePosition", pos=(0, 0, -0.35)),
        # Close to the wall, so furniture standing a little way out stays behind the camera.
        node("CameraPoint", pos=(0, -0.06, -1.4)),
        brush(0.07, FILLER),
        # Unlit, like the strips: a side wall gets little of the sun, and the patches must read.
        paint_surface("Wall", "meshes/ColoringWall.obj", "textures/ColoringMask.png", "textures/ColoringWall.png",
                      pos=(0, 0, -0.012), material="gen:unlit:#ffffff"),
        part("Tape", "meshes/ColoringFrame.obj", "#e9d28a", pos=(0, 0, -0.02)),
        ui_root,
    ])
    # Raw coverage follows the wall's counter.
    ui_root["children"][0]["children"][3]["components"].append(
        {"type": "PaintFillLink", "counter": "../../../Wall"})
    strip_w = WALL_W / STRIPS
    strips = []
    for i in range(STRIPS):
        x = -WALL_W / 2 + strip_w * (i + 0.5)
        strips.append(part("Strip%d" % (i + 1), "meshes/ColoringStrip.obj", FRESH[i], pos=(x, -WALL_H / 2, -0.03),
                           material="gen:unlit:" + FRESH[i],
                           scale=(1, 0.001, 1), children=[node("EndPos", pos=(0, WALL_H, 0))]))
    write_json("prefabs/Coloring.json", task)
    write_json("prefabs/ColoringModel.json", node("ColoringModel", children=[node("FixWall", children=strips)]))


# ---------------------------------------------------------------- stain scrubbing

SOFA_W = 1.3
FABRIC = "#6f8fb8"
CUSHION = "#e7d8bf"
SEAT_Y = 0.47
SEAT_D = 0.56


def stains_textures():
    spots = blobs(47, 5, 1, 0.06, 0.1, margin=0.14)
    fabric = _hex(CUSHION)
    dirt, dark = _hex("#8a6a45"), _hex("#5e4429")

    def look(x, y):
        u, v = (x + 0.5) / 128, 1 - (y + 0.5) / 128
        weave = 0.05 * ((x // 2 + y // 2) % 2)
        c = mix(fabric, (0, 0, 0), weave)
        d = blob_depth(spots, u, v)
        if d > 0:
            c = mix(dirt, dark, min(1, d * 1.4))
        elif d > -0.3:
            c = mix(c, dirt, (0.3 + d) * 1.2)
        return c + (255,)

    def mask(x, y):
        u, v = (x + 0.5) / 128, 1 - (y + 0.5) / 128
        return (255, 255, 255, 255) if blob_depth(spots, u, v) > -0.25 else (0, 0, 0, 255)

    write_png("textures/StainsSeat.png", 128, 128, look)
    write_png("textures/StainsMask.png", 128, 128, mask)


def stains_meshes():
    seat = meshgen.sheet(SOFA_W - 0.34, SEAT_D - 0.04, 8, 6, facing=(0, 0, -1)).moved(rot=(90, 0, 0))
    meshgen.write_obj("meshes/StainsSeat.obj", seat, "the stained top of the seat cushions, facing up")
    meshgen.write_obj("meshes/SofaBase.obj", meshgen.rounded_box((SOFA_W, 0.34, 0.8), 0.05, 3, center=(0, 0.2, 0)),
                      "loveseat base")
    meshgen.write_obj("meshes/SofaBack.obj", meshgen.rounded_box((SOFA_W, 0.62, 0.2), 0.07, 3), "loveseat back")
    meshgen.write_obj("meshes/SofaArm.obj", meshgen.rounded_box((0.16, 0.52, 0.8), 0.06, 3), "loveseat arm")
    meshgen.write_obj("meshes/SofaCushion.obj", meshgen.rounded_box((SOFA_W - 0.3, 0.1, SEAT_D), 0.04, 3),
                      "seat cushion")
    meshgen.write_obj("meshes/Pillow.obj", meshgen.rounded_box((0.36, 0.34, 0.12), 0.06, 3), "throw pillow")
    meshgen.write_obj("meshes/SofaFoot.obj", meshgen.cylinder(0.025, 0.08), "sofa foot")


# Pillows: (name, messy local position, tidy local position, colour). The finishing clip moves each
# from messy to tidy and scales it back up; the pillows' reset gives the same tidy pose.
PILLOWS = [("PillowL", (-0.38, SEAT_Y + 0.1, -0.12), (-0.33, SEAT_Y + 0.2, 0.16), "#e9c46a"),
           ("PillowR", (0.42, SEAT_Y + 0.08, -0.2), (0.33, SEAT_Y + 0.2, 0.16), "#e76f51")]


def stains_prefabs():
    ui_root = overlay("StainsUi", [
        bar_panel("ProgressPanel", "Scrub off the stains", "Task/Stain", "Fill", "#4fae86", raw=True),
    ])
    ui_root["children"][0]["children"][3]["components"].append(
        {"type": "PaintFillLink", "counter": "../../../Model/Seat"})
    seat = paint_surface("Seat", "meshes/StainsSeat.obj", "textures/StainsMask.png", "textures/StainsSeat.png",
                         pos=(0, SEAT_Y + 0.056, -0.06), collider_on=False)
    task = node("Stains", [
        {"type": "Stains", "playCamera": "CameraPoint", "cameraFieldOfView": 60,
         "stainsPaintable": "Model/Seat", "stainsUi": "StainsUi",
         "defaultProgress": "StainsUi/ProgressPanel/Raw", "currentProgress": "StainsUi/ProgressPanel/Bar/Fill",
         # Toward the camera and a little below and right of the spot, so the fingertips rub it and
         # the palm leaves it in view.
         "model": "Model", "toolOffset": [-0.92, 0.58, -0.07],
         "doneModelAnim": "/StainsModel/Sofa", "doneModelList": ["/StainsModel/Sofa/PillowL",
                                                                  "/StainsModel/Sofa/PillowR"]},
        {"type": "BoxCollider", "center": [0, 0.72, 0.02], "size": [SOFA_W + 0.06, 0.62, 0.78]},
    ], children=[
        prompt("Scrub off the stains", "Task/Stain", (0, 1.25, -0.3)),
        node("DonePosition", pos=(0, 0.8, -0.4)),
        node("CameraPoint", pos=(0, 1.85, -1.75), rot=(42, 0, 0)),
        brush(0.075, CUSHION),
        node("Model", children=[seat]),
        ui_root,
    ])
    write_json("prefabs/Stains.json", task)

    feet = [part("Foot%d" % i, "meshes/SofaFoot.obj", "#5c4330", pos=(x, 0.0, z))
            for i, (x, z) in enumerate([(-0.55, -0.32), (0.55, -0.32), (-0.55, 0.32), (0.55, 0.32)])]
    body = [part("Base", "meshes/SofaBase.obj", FABRIC, pos=(0, 0.04, 0)),
            part("Back", "meshes/SofaBack.obj", FABRIC, pos=(0, 0.62, 0.3)),
            part("ArmL", "meshes/SofaArm.obj", FABRIC, pos=(-(SOFA_W / 2 - 0.08), 0.46, 0)),
            part("ArmR", "meshes/SofaArm.obj", FABRIC, pos=(SOFA_W / 2 - 0.08, 0.46, 0)),
            part("Cushion", "meshes/SofaCushion.obj", CUSHION, pos=(0, SEAT_Y, -0.06))]
    pillows = []
    tracks = []
    for name, messy, tidy, color in PILLOWS:
        pillows.append(node(name, [mesh_renderer("meshes/Pillow.obj", mat(color)),
                                   {"type": "PillowAnim", "isTargetPos": True, "targetPos": list(tidy)}],
                            pos=messy, scale=(0.85, 0.7, 0.85)))
        tracks.append({"path": name, "property": "localPosition",
                       "keys": [{"time": 0, "value": list(messy)}, {"time": 0.35, "value": [messy[0], tidy[1] + 0.12,
                                                                                            messy[2]]},
                                {"time": 0.8, "value": list(tidy)}]})
        tracks.append({"path": name, "property": "localScale",
                       "keys": [{"time": 0, "value": [0.85, 0.7, 0.85]}, {"time": 0.35, "value": [1.08, 1.08, 1.08]},
                                {"time": 0.8, "value": [1, 1, 1]}]})
    write_json("animations/StainsTidy.json", {"name": "Take 001", "length": 0.8, "loop": False, "tracks": tracks})
    sofa = node("Sofa", [{"type": "ClipPlayer", "clip": "StainsTidy", "playAutomatically": False}],
                children=feet + body + pillows)
    write_json("prefabs/StainsModel.json", node("StainsModel", children=[sofa]))


# ---------------------------------------------------------------- knife cleaning

KNIFE_L = 0.24          # blade length, along local X
KNIFE_W = 0.055         # blade width at the heel
STEEL = "#c3cbd1"
# The blade's outline seen from above (x along the knife, y across it), heel at x = 0, tip at KNIFE_L.
BLADE = [(0, -KNIFE_W / 2), (KNIFE_L * 0.72, -KNIFE_W / 2), (KNIFE_L * 0.92, -KNIFE_W * 0.3), (KNIFE_L, KNIFE_W * 0.35),
         (KNIFE_L * 0.7, KNIFE_W * 0.5), (0, KNIFE_W / 2)]


def blade_top(lift):
    """The blade's top face as a flat fan facing up, texture coordinates square over its length."""
    m = meshgen.Mesh()
    cx = sum(p[0] for p in BLADE) / len(BLADE)
    cy = sum(p[1] for p in BLADE) / len(BLADE)

    def uv(x, y):
        return (x / KNIFE_L, (y + KNIFE_L / 2) / KNIFE_L)
    # Laid flat as the blade is: the outline's y runs along +Z.
    centre = m.vertex((cx, lift, cy), (0, 1, 0), uv(cx, cy))
    ring = [m.vertex((x, lift, y), (0, 1, 0), uv(x, y)) for x, y in BLADE]
    for i in range(len(ring)):
        m.triangle(centre, ring[i], ring[(i + 1) % len(ring)], (0, 1, 0))
    return m


def knife_textures():
    spots = blobs(63, 8, 1, 0.05, 0.075, margin=0.06)
    steel, dirt, dark = _hex(STEEL), _hex("#7a5a3a"), _hex("#4d3520")

    def inside_blade(u, v):
        x, y = u * KNIFE_L, v * KNIFE_L - KNIFE_L / 2
        # Point in the outline (convex enough for a crossing test).
        inside = False
        for i in range(len(BLADE)):
            (x0, y0), (x1, y1) = BLADE[i], BLADE[(i + 1) % len(BLADE)]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
        return inside

    def spots_at(u, v):
        # The dirt sits on the blade: spots squeezed into its band of the texture.
        return blob_depth(spots, u, 0.5 + (v - 0.5) * 5)

    def look(x, y):
        u, v = (x + 0.5) / 128, 1 - (y + 0.5) / 128
        c = mix(steel, (255, 255, 255), 0.25 * (1 - abs(v - 0.5) * 8))
        d = spots_at(u, v)
        if d > 0:
            c = mix(dirt, dark, min(1, d * 1.5))
        elif d > -0.3:
            c = mix(c, dirt, (0.3 + d) * 1.1)
        return c + (255,)

    def mask(x, y):
        u, v = (x + 0.5) / 128, 1 - (y + 0.5) / 128
        return (255, 255, 255, 255) if inside_blade(u, v) and spots_at(u, v) > -0.3 else (0, 0, 0, 255)

    write_png("textures/KnifeDirt.png", 128, 128, look)
    write_png("textures/KnifeDirtMask.png", 128, 128, mask)


def knife_meshes():
    meshgen.write_obj("meshes/KnifeDirt.obj", blade_top(0.0), "the dirt on the blade's top face, facing up")
    blade = meshgen.extrude(BLADE, 0.006).moved(rot=(90, 0, 0))
    meshgen.write_obj("meshes/KnifeBlade.obj", blade, "kitchen knife blade lying flat")
    handle = meshgen.rounded_box((0.11, 0.022, 0.032), 0.01, 3, center=(-0.055, 0, 0))
    meshgen.write_obj("meshes/KnifeHandle.obj", handle, "knife handle")
    rivets = meshgen.merged(*[meshgen.cylinder(0.004, 0.024).moved((x, 0, 0)) for x in (-0.03, -0.075)])
    meshgen.write_obj("meshes/KnifeRivets.obj", rivets, "handle rivets")
    meshgen.write_obj("meshes/CuttingBoard.obj", meshgen.rounded_box((0.46, 0.02, 0.2), 0.008, 2),
                      "cutting board")
    tap = meshgen.merged(meshgen.cylinder(0.03, 0.03),
                         meshgen.cylinder(0.012, 0.22).moved((0, 0.12, 0)),
                         meshgen.cylinder(0.011, 0.12).moved((0, 0.23, -0.05), rot=(90, 0, 0)),
                         meshgen.cylinder(0.016, 0.025).moved((0, 0.215, -0.11)),
                         meshgen.rounded_box((0.07, 0.012, 0.018), 0.005, 2, center=(0, 0.25, 0.01)))
    meshgen.write_obj("meshes/KnifeTap.obj", tap, "a little water tap on a round foot")


def tool_button(name, x, color, text, term, icon):
    b = button(name, rect((0.5, 0), pos=(x, 330), size=(400, 300)), color, "", 56)
    b["children"][1] = text_node("Label", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(380, 80)), text, 56,
                                 bold=True, term=term)
    b["children"].append(ui("Icon", rect(pos=(0, 40), size=(200, 130)), children=icon))
    return b


def knife_prefabs():
    rag_icon = [ui("Cloth", rect(pos=(0, 0), size=(170, 110)), [image("#f5cd3b", raycast=False)], rot=(0, 0, 8)),
                ui("Fold", rect(pos=(30, -10), size=(110, 60)), [image("#e9bd26", raycast=False)], rot=(0, 0, -12))]
    water_icon = [ui("Drop", rect(pos=(0, -10), size=(90, 90)), [image("#bfe3f5", raycast=False)], rot=(0, 0, 45)),
                  ui("Pipe", rect(pos=(-40, 45), size=(130, 30)), [image("#3e9e4f", raycast=False)])]
    choice = ui("SwitchTools", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 700)),
                [{"type": "CanvasGroup", "alpha": 0}], [
        tool_button("Rag", -220, "#c8902c", "Rag", "Task/ToolRag", rag_icon),
        tool_button("Water", 220, "#3a78b5", "Water", "Task/ToolWater", water_icon),
    ])
    hint = ui("Hint", rect((0.5, 0), pos=(0, 360), size=(760, 110)),
              [image("#1e2633c0", raycast=False), {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False}],
              [text_node("Label", stretch(10), "Rub the knife clean", 52, bold=True, term="Task/RubKnife")])
    bars = bar_panel("ProgressPanel", "Clean the knife", "Task/Knife", "Fill", "#4fae86", raw=True)
    bars["children"][3]["components"].append({"type": "PaintFillLink", "counter": "../../../../Model/Dirt"})
    ui_root = overlay("KnifeUi", [choice, ui("StainsUi", stretch(), children=[hint, bars], active=False)])
    task = node("StainsKnife", [
        {"type": "StainsKnife", "playCamera": "CameraPoint", "cameraFieldOfView": 60,
         "levelInfo": {"levelType": "Choose", "isDone": False, "chooseIndex": 0},
         "stainsPaintable": "Model/Dirt", "uiParent": "KnifeUi", "switchTools": "KnifeUi/SwitchTools",
         "stainsUi": "KnifeUi/StainsUi", "defaultProgress": "KnifeUi/StainsUi/ProgressPanel/Raw",
         "currentProgress": "KnifeUi/StainsUi/ProgressPanel/Bar/Fill", "model": "Model",
         "toolOffset": [0.12, 0.02, 0], "waterOffset": [0.16, 0.07, 0],
         "knifeModel": "/StainsKnifeModel/Knife/Blade", "rust": "KnifeRust"},
        {"type": "BoxCollider", "center": [0, 0.06, 0], "size": [0.5, 0.14, 0.26]},
        {"type": "AudioSource", "clip": "Water", "loop": True, "volume": 0.7, "playOnAwake": False},
        {"type": "EffectSource"},
    ], children=[
        prompt("Clean the knife", "Task/Knife", (0, 0.3, -0.05)),
        node("DonePosition", pos=(0, 0.12, -0.05)),
        node("CameraPoint", pos=(0, 0.62, -0.5), rot=(50, 0, 0)),
        brush(0.05, STEEL),
        node("Model", pos=(-0.07, 0.0245, 0.0), children=[
            paint_surface("Dirt", "meshes/KnifeDirt.obj", "textures/KnifeDirtMask.png", "textures/KnifeDirt.png",
                          collider_on=False)]),
        ui_root,
    ])
    write_json("prefabs/StainsKnife.json", task)
    knife = node("Knife", pos=(-0.07, 0.021, 0.0), children=[
        part("Blade", "meshes/KnifeBlade.obj", STEEL),
        part("Handle", "meshes/KnifeHandle.obj", "#5a3a22"),
        part("Rivets", "meshes/KnifeRivets.obj", "#d9c58a"),
    ])
    write_json("prefabs/StainsKnifeModel.json", node("StainsKnifeModel", children=[
        part("Board", "meshes/CuttingBoard.obj", "#d9b27c", pos=(0, 0.01, 0)),
        knife,
        part("Tap", "meshes/KnifeTap.obj", "#aab4bb", pos=(0.3, 0, 0.06)),
    ]))
    write_json("materials/KnifeRust.json", {"color": "#ffffff", "look": "Lit",
                                            "textures": {"_MainTex": "gen:noise:#9c5a2c:#5e3116:10:4"}})


# ---------------------------------------------------------------- wallpaper

PAPER_W, PAPER_H = 0.86, 1.2


def wallpaper_meshes():
    base = meshgen.sheet(PAPER_W, PAPER_H, 12, 14)

    def peel(p, uv):
        # From the top down: the upper part comes off the wall, folds toward the room and hangs,
        # baring the wall above it.
        t = max(0.0, (uv[1] - 0.1) / 0.9)
        fold = t * t * (3 - 2 * t)
        return (p[0] * (1 - 0.1 * fold), p[1] - fold * PAPER_H * 0.72, p[2] - 0.16 * math.sin(fold * math.pi))
    meshgen.write_blend("meshes/WallpaperOld.json", base, [("Tear", base.with_positions(peel))],
                        "the old wallpaper sheet, facing -Z; shape Tear peels it from the top")
    new = meshgen.sheet(PAPER_W, PAPER_H, 2, 2).moved((0, -PAPER_H / 2, 0))
    meshgen.write_obj("meshes/WallpaperNew.obj", new, "the new wallpaper, origin at its top edge")
    roll = meshgen.cylinder(0.03, PAPER_W + 0.04).moved(((PAPER_W + 0.04) / 2, 0, 0), rot=(0, 0, 90))
    meshgen.write_obj("meshes/WallpaperRoll.obj", roll, "the rolled top of the new paper")


def wallpaper_prefabs():
    ui_root = overlay("WallpaperUi", [
        bar_panel("TearPanel", "Hold to tear off the old paper", "Task/HoldTear", "Fill", "#e07a5f"),
        bar_panel("BrushPanel", "Hold to hang the new paper", "Task/HoldPaper", "Fill", "#4fae86"),
    ])
    task = node("Wallpaper", [
        {"type": "Wallpaper", "playCamera": "CameraPoint",
         "cameraFieldOfView": 78, "wallpaperModel": "OldPaper", "wallpaperUi": "WallpaperUi",
         "progressTear": "WallpaperUi/TearPanel/Bar/Fill", "progressBrush": "WallpaperUi/BrushPanel/Bar/Fill",
         "fixWall": "/WallpaperModel/FixWall",
         # The right hand does the work; the player's hand waits behind the camera, out of view.
         "playerHandPos": [0.3, -0.62, -1.2], "tearHandPos": [0.17, 0.36, 0.9], "tearHandY": -0.05,
         "leftHandZ": -1.2, "brushHandShift": [0.5, 0, 0], "brushHandPos": [0.05, 0.34, 0.9], "brushHandY": -0.3,
         "paperDrop": -1.5, "handRotate": [60, 25, 25]},
        {"type": "BoxCollider", "center": [0, 0, -0.06], "size": [PAPER_W + 0.1, PAPER_H + 0.1, 0.08]},
    ], children=[
        prompt("Tear off the wallpaper", "Task/Wallpaper", (0, PAPER_H / 2 + 0.18, -0.1)),
        node("DonePosition", pos=(0, 0, -0.35)),
        node("CameraPoint", pos=(0, -0.05, -1.4)),
        node("OldPaper", [{"type": "SkinnedMeshRenderer", "mesh": "meshes/WallpaperOld.json",
                           "materials": ["WallpaperOld"], "blendShapeWeights": [0]}], pos=(0, 0, -0.015)),
        ui_root,
    ])
    write_json("prefabs/Wallpaper.json", task)
    write_json("prefabs/WallpaperModel.json", node("WallpaperModel", children=[
        node("FixWall", pos=(0, PAPER_H / 2, -0.025), scale=(1, 0.001, 1), children=[
            part("Paper", "meshes/WallpaperNew.obj", "", material="WallpaperNew"),
            part("Roll", "meshes/WallpaperRoll.obj", "#f4efe6", pos=(0, -PAPER_H, -0.02), scale=(1, 1, 1))]),
    ]))
    write_json("materials/WallpaperOld.json", {"color": "#ffffff", "look": "Unlit",
                                               "textures": {"_MainTex": "gen:noise:#a9ad72:#7f8650:9:5"},
                                               "mainTextureScale": [1, 1]})
    write_json("materials/WallpaperNew.json", {"color": "#ffffff", "look": "Unlit",
                                               "textures": {"_MainTex": "gen:stripes:#e8f1f4:#c7dde6:7"},
                                               "mainTextureScale": [1, 1]})


# ---------------------------------------------------------------- all of it

def write_all():
    coloring_textures()
    coloring_meshes()
    coloring_prefabs()
    stains_textures()
    stains_meshes()
    stains_prefabs()
    knife_textures()
    knife_meshes()
    knife_prefabs()
    wallpaper_meshes()
    wallpaper_prefabs()


def write():
    write_all()


if __name__ == "__main__":
    write_all()
    print("wrote the painting family's prefabs, meshes and textures")
