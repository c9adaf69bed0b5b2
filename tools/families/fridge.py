"""The fridges' models: a one-door, a two-door and a wide fridge, each a rounded cabinet with doors
hinged at its sides and the shelves (drawers with their slots) the stocking task fills; and the
foods the task's item list holds (prefabs/FridgeFood<Kind>.json), which the hand-made task prefabs
place in their crates.

The task prefabs (content/prefabs/Fridge*.json) refer to "/<task>Model/DoorRight", "DoorLeft"
(turned about Y to open) and the drawers under "Boxes"; the drawers, their slots, colliders and
components stay exactly as the task expects. Frame as the level generator's: origin on the floor,
front toward local -Z, width along X.

Run through the level generator: python3 tools/make_content.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from make_content import node  # noqa: E402
from make_content import write as write_json  # noqa: E402
import meshgen  # noqa: E402

WHITE, INSIDE, STEEL, PLINTH = "#f2f5f7", "#e4f0f6", "#b3bcc4", "#8e98a1"
HEIGHT, DEPTH = 1.9, 0.72
SLOT_COLOURS = ["#8fd3a8", "#9dbcf0", "#f2c08a", "#d3a6e6"]

# name: (outer width, doors, drawers' heights in drawer units, each drawer's slots by how many
# items each slot stacks)
FRIDGES = {
    "FridgeOneDoor": (1.0, ["Right"], [0, 1.3, 2.6], [[3, 3], [3, 3], [3, 3]]),
    "FridgeTwoDoor": (1.0, ["Right", "Left"], [0, 1, 2, 3], [[2, 2, 2], [3, 3, 3], [3, 2, 3], [2, 3, 2]]),
    "FridgeWide": (1.3, ["Right", "Left"], [0, 1.3, 2.6], [[2, 2, 2, 2], [1, 1, 4, 4], [3, 3, 3, 3]]),
}
# Height of one stacked item in a slot, drawer units.
ITEM_HEIGHT = 0.3


def part(name, mesh, color, pos=(0, 0, 0), rot=None, material=None, children=None):
    comps = [{"type": "MeshRenderer", "mesh": "meshes/%s.obj" % mesh, "materials": [material or "gen:lit:" + color]}]
    return node(name, comps, children, pos=pos, rot=rot)


def mm(v):
    return str(int(round(v * 1000)))


def write_mesh(name, mesh, comment):
    meshgen.write_obj("meshes/%s.obj" % name, mesh, comment)
    return name


def body(width):
    rb = meshgen.rounded_box
    w = mm(width)
    side = write_mesh("FridgeSide", rb((0.04, HEIGHT, DEPTH), radius=0.018), "fridge side wall")
    top = write_mesh("FridgeTop" + w, rb((width, 0.04, DEPTH), radius=0.018), "fridge top")
    plinth = write_mesh("FridgePlinth" + w, rb((width - 0.04, 0.1, DEPTH - 0.04), radius=0.012), "fridge plinth")
    back = write_mesh("FridgeBack" + w, rb((width - 0.08, 1.8, 0.04), radius=0.01), "fridge inside back")
    lamp = write_mesh("FridgeLamp", rb((0.2, 0.02, 0.1), radius=0.008), "fridge lamp")
    seal = write_mesh("FridgeSeal" + w, rb((width - 0.02, 1.88, 0.01), radius=0.004), "fridge door seal")
    grille = write_mesh("FridgeGrille" + w, meshgen.merged(*[
        rb((width - 0.2, 0.012, 0.01), radius=0.004, steps=1, center=(0, 0.02 * i, 0)) for i in range(3)]),
        "fridge kick grille")
    x = width / 2 - 0.02
    return node("Body", children=[
        part("Left", side, WHITE, (-x, 0.95, 0)),
        part("Right", side, WHITE, (x, 0.95, 0)),
        part("Top", top, WHITE, (0, 1.88, 0)),
        part("Plinth", plinth, PLINTH, (0, 0.05, 0.01)),
        part("Grille", grille, "#5c646b", (0, 0.03, -0.345)),
        part("Back", back, INSIDE, (0, 0.95, 0.34)),
        part("Lamp", lamp, "", (0, 1.84, 0), material="gen:unlit:#fff7d6"),
        part("Seal", seal, "", (0, 0.95, -0.355), material="gen:transparent:#c7cfd630"),
    ])


def door(side, leaf, hinge):
    """A door of width `leaf` hinged at its outer edge: "DoorRight" at +X opens to the right."""
    rb = meshgen.rounded_box
    sign = -1 if side == "Right" else 1  # toward the middle, from the hinge
    w = mm(leaf)
    panel = write_mesh("FridgeDoor" + w, meshgen.merged(
        rb((leaf - 0.01, 1.86, 0.04), radius=0.02, steps=3),
        # Inner liner and two bins, seen when the door stands open.
        rb((leaf - 0.09, 1.66, 0.02), radius=0.01, center=(0, 0, 0.03))), "fridge door")
    bin_ = write_mesh("FridgeDoorBin" + w, meshgen.merged(
        rb((leaf - 0.14, 0.02, 0.1), radius=0.006, steps=1, center=(0, -0.03, 0)),
        rb((leaf - 0.14, 0.07, 0.012), radius=0.005, steps=1, center=(0, 0, 0.05))), "fridge door bin")
    handle = write_mesh("FridgeHandle", meshgen.merged(
        rb((0.03, 0.46, 0.03), radius=0.014, steps=2, center=(0, 0, -0.04)),
        rb((0.022, 0.03, 0.04), radius=0.006, steps=1, center=(0, 0.19, -0.018)),
        rb((0.022, 0.03, 0.04), radius=0.006, steps=1, center=(0, -0.19, -0.018))), "fridge door handle")
    badge = write_mesh("FridgeBadge", rb((0.14, 0.05, 0.006), radius=0.01, steps=1), "fridge badge")
    mid = sign * leaf / 2
    kids = [part("Panel", panel, WHITE, (mid, 0, -0.02)),
            part("Handle", handle, STEEL, (sign * (leaf - 0.07), 0.15, -0.04)),
            part("BinTop", bin_, INSIDE, (mid, 0.45, 0.08)),
            part("BinLow", bin_, INSIDE, (mid, -0.35, 0.08))]
    if side == "Right":
        kids.insert(2, part("Badge", badge, "#4d9de0", (mid, 0.7, -0.041)))
    return node("Door" + side, pos=(-sign * hinge, 0.95, -0.38), children=kids)


def boxes(width, rows, stacks):
    """The drawers and their slots, in drawer units (the "Boxes" node is scaled to 0.4)."""
    slots = len(stacks[0])
    wide = slots == 2
    drawer = "meshes/FridgeDrawerWide.obj" if width > 1.1 else "meshes/FridgeDrawer.obj"
    drawer_w = 2.8 if width > 1.1 else 2
    step = 0.96 if wide else 0.64 if slots == 3 else 0.68
    slot_mesh = "meshes/FridgeSlotWide.obj" if wide else "meshes/FridgeSlot.obj"
    kids = []
    for i, (y, stack) in enumerate(zip(rows, stacks)):
        slot_nodes = []
        for s, count in enumerate(stack):
            x = (s - (slots - 1) / 2) * step
            slot_size = [0.9 if wide else 0.58, round(ITEM_HEIGHT * count, 4), 0.95]
            slot_nodes.append(node("Slot%d" % (s + 1), [
                {"type": "MeshRenderer", "mesh": slot_mesh, "materials": ["gen:lit:" + SLOT_COLOURS[s]]},
                {"type": "BoxCollider", "center": [0, slot_size[1] / 2, 0], "size": slot_size, "enabled": False},
                {"type": "FridgeLocation", "maxHeightNum": count}], pos=(round(x, 4), 0.06, 0),
                tag="FridgeLocation"))
        kids.append(node("Box%d" % (i + 1), [
            {"type": "MeshRenderer", "mesh": drawer, "materials": ["gen:lit:#d7ecf6"]},
            {"type": "BoxCollider", "center": [0, 0.2, 0], "size": [drawer_w, 0.4, 1.2], "enabled": False},
            {"type": "FridgeBox"}], slot_nodes, pos=(0, y, 0), tag="FridgeBox"))
    return node("Boxes", pos=(0, 0.12, 0), scale=(0.4, 0.4, 0.4), children=kids)


def fridge(name, width, doors, rows, stacks):
    leaf = width / len(doors)
    return {"name": name + "Model",
            "children": [body(width)] + [door(side, leaf, width / 2) for side in doors] + [boxes(width, rows, stacks)]}


# ---------------------------------------------------------------- foods
#
# Each food is drawn as it stands in a slot (item scale 1, drawer units, base at y = 0); its crate in
# the list shows it at half that size. A slot lays its items side by side on its floor, one cell
# each, so a food must stand under the drawer's rim and fit a cell of the narrow slot.
DRAWER_RIM = 0.4 - 0.06  # from a slot's floor (the slot stands 0.06 up) to the drawer's top edge
CELL = (0.29, 0.47)  # a narrow slot's cell, across and along its depth


def band(profile_radius, y0, y1, grow=0.003, segments=28):
    """A label wrapped round a turned body: `profile_radius(y)` is the body's radius at height y."""
    ys = [y0 + (y1 - y0) * i / 4 for i in range(5)]
    return meshgen.lathe([(profile_radius(y) + grow, y) for y in ys], segments, caps=False)


def radius_on(profile):
    """The radius of a lathe profile at height y (its outside, read bottom to top)."""
    pts = [(r, y) for r, y in profile if r > 0]

    def at(y):
        for (r0, y0), (r1, y1) in zip(pts, pts[1:]):
            if y0 <= y <= y1 and y1 > y0:
                return r0 + (r1 - r0) * (y - y0) / (y1 - y0)
        return pts[-1][0] if y > pts[-1][1] else pts[0][0]
    return at


def yogurt():
    cup = [(0.0, 0.0), (0.082, 0.0), (0.086, 0.006), (0.104, 0.148), (0.108, 0.152), (0.0, 0.152)]
    r = radius_on(cup)
    return [("Cup", meshgen.lathe(cup, 28, caps=False), "#f7f3ea"),
            ("Band", band(r, 0.045, 0.115), "#e86a92"),
            ("Lid", meshgen.rounded_cylinder(0.112, 0.01, bevel=0.004, segments=28).moved((0, 0.15, 0)), "#f49ab9")]


def apple():
    body = [(0.0, 0.018), (0.035, 0.002), (0.07, 0.012), (0.1, 0.045), (0.112, 0.09), (0.106, 0.135),
            (0.085, 0.17), (0.05, 0.19), (0.02, 0.184), (0.0, 0.17)]
    leaf = meshgen.sphere(0.032, 12, 6, squash=(1, 0.18, 0.5)).moved((0.034, 0.2, 0), (0, 0, 25))
    return [("Fruit", meshgen.lathe(body, 28, caps=False), "#d93a2f"),
            ("Stem", meshgen.capsule(0.007, 0.05, 8, 2).moved((0.004, 0.165, 0), (0, 0, -12)), "#6b4423"),
            ("Leaf", leaf, "#5fae45")]


def cheese():
    # A wedge turned to show its cut face: tall at the left, its top sloping down to the right.
    w, h, d = 0.24, 0.13, 0.16
    wedge = meshgen.extrude([(-w / 2, 0.0), (w / 2, 0.0), (-w / 2, h)], d)
    slope = math.degrees(math.atan2(h, w))

    def top(x):
        return h * (w / 2 - x) / w

    holes = [meshgen.sphere(r, 10, 5, squash=(1, 1, 0.3)).moved((x, y, -d / 2)) for x, y, r in
             [(-0.075, 0.06, 0.018), (-0.02, 0.028, 0.013), (-0.09, 0.022, 0.01), (0.035, 0.016, 0.009)]]
    holes += [meshgen.sphere(r, 10, 5, squash=(1, 0.3, 1)).moved((x, top(x), z), (0, 0, -slope)) for x, z, r in
              [(-0.05, 0.02, 0.016), (0.02, -0.035, 0.012), (0.0, 0.045, 0.01)]]
    return [("Wedge", wedge, "#f6c945"), ("Holes", meshgen.merged(*holes), "#d9a521")]


def soda():
    can = [(0.0, 0.0), (0.052, 0.0), (0.064, 0.012), (0.068, 0.024), (0.068, 0.168), (0.058, 0.186), (0.05, 0.19),
           (0.0, 0.19)]
    r = radius_on(can)
    return [("Can", meshgen.lathe(can, 28, caps=False), "#d7282f"),
            ("Wave", band(r, 0.085, 0.115, grow=0.002), "#ffffff"),
            ("Top", meshgen.merged(meshgen.cylinder(0.05, 0.004, 24).moved((0, 0.188, 0)),
                                   meshgen.rounded_box((0.03, 0.005, 0.018), radius=0.002, steps=1,
                                                       center=(0.0, 0.194, -0.018))), "#c9ced3")]


def bottle(body_r, shoulder, neck_r, height):
    """A bottle's outside: the body, a shoulder up to the neck, the neck under its cap."""
    return [(0.0, 0.0), (body_r - 0.008, 0.0), (body_r, 0.01), (body_r, shoulder),
            (body_r * 0.82, shoulder + 0.03), (neck_r * 1.3, height - 0.045), (neck_r, height - 0.03),
            (neck_r, height), (0.0, height)]


def juice():
    # Orange under a white cap and a white label with an orange on it: a green cap on an orange
    # body reads as a carrot.
    glass = bottle(0.09, 0.18, 0.032, 0.27)
    r = radius_on(glass)
    fruit = meshgen.merged(meshgen.sphere(0.036, 14, 7, squash=(1, 1, 0.35)).moved((0, 0.115, -0.094)),
                           meshgen.sphere(0.006, 8, 4).moved((0, 0.152, -0.096)))
    return [("Bottle", meshgen.lathe(glass, 28, caps=False), "#f7941d"),
            ("Label", band(r, 0.055, 0.17), "#fffaf0"),
            ("Orange", fruit, "#f57c00"),
            ("Cap", meshgen.rounded_cylinder(0.037, 0.03, bevel=0.006, segments=20).moved((0, 0.265, 0)), "#ffffff")]


def water():
    plastic = bottle(0.085, 0.17, 0.028, 0.265)
    r = radius_on(plastic)
    ribs = meshgen.merged(*[band(r, y, y + 0.008, grow=0.002) for y in (0.03, 0.05, 0.17)])
    return [("Bottle", meshgen.lathe(plastic, 28, caps=False), "#a9dcf2"),
            ("Ribs", ribs, "#cfeefa"),
            ("Label", band(r, 0.08, 0.14), "#2f7fd0"),
            ("Cap", meshgen.rounded_cylinder(0.03, 0.03, bevel=0.006, segments=20).moved((0, 0.26, 0)), "#1d4f9a")]


def milk():
    # A white gable-top carton with a blue band and a blue cap on its roof.
    w, body_h, roof_h = 0.18, 0.2, 0.055
    roof = meshgen.extrude([(-w / 2, 0.0), (w / 2, 0.0), (0.0, roof_h)], w).moved((0, body_h, 0))
    fin = meshgen.rounded_box((0.012, 0.028, w), radius=0.004, steps=1, center=(0, body_h + roof_h + 0.01, 0))
    carton = meshgen.merged(meshgen.rounded_box((w, body_h, w), radius=0.008, steps=2, center=(0, body_h / 2, 0)),
                            roof, fin)
    label = meshgen.rounded_box((w + 0.006, 0.08, w + 0.006), radius=0.004, steps=1, center=(0, 0.085, 0))
    # On the left slope of the roof (its ridge runs front to back).
    cap = meshgen.rounded_cylinder(0.024, 0.02, bevel=0.005, segments=16).moved((-0.045, body_h + 0.022, -0.04),
                                                                                  (0, 0, 40))
    return [("Carton", carton, "#f7f7f2"), ("Label", label, "#3b7dd8"), ("Cap", cap, "#2f62b8")]


# Each food's look and the scale it is drawn at: as large as a cell and the rim allow.
FOODS = {"Yogurt": (yogurt, 1.15), "Apple": (apple, 1.15), "Cheese": (cheese, 1.1), "Soda": (soda, 1.2),
         "Juice": (juice, 1), "Water": (water, 1), "Milk": (milk, 1)}


def food(kind):
    """The prefab of one food item: its FridgeItem and its look, one mesh per colour."""
    build, k = FOODS[kind]
    parts = [(name, mesh.moved(scale=(k, k, k)), color) for name, mesh, color in build()]
    lo = [min(p[i] for _, m, _ in parts for p in m.positions) for i in range(3)]
    hi = [max(p[i] for _, m, _ in parts for p in m.positions) for i in range(3)]
    if hi[1] > DRAWER_RIM - 0.02 or hi[0] - lo[0] > CELL[0] - 0.02 or hi[2] - lo[2] > CELL[1] - 0.02 or lo[1] < -1e-6:
        raise ValueError("fridge food %s: %.3f x %.3f x %.3f does not fit a slot's cell under the rim"
                         % (kind, hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]))
    look = node("Look", children=[part(name, write_mesh("FridgeFood%s%s" % (kind, name), mesh, "fridge food: %s %s"
                                                        % (kind.lower(), name.lower())), color)
                                  for name, mesh, color in parts])
    return {"name": kind, "components": [{"type": "FridgeItem"}], "children": [look]}


def write():
    for name, (width, doors, rows, stacks) in FRIDGES.items():
        write_json("prefabs/%sModel.json" % name, fridge(name, width, doors, rows, stacks))
    for kind in FOODS:
        write_json("prefabs/FridgeFood%s.json" % kind, food(kind))


if __name__ == "__main__":
    write()
