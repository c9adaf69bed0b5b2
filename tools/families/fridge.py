"""The fridges' models: a one-door, a two-door and a wide fridge, each a rounded cabinet with doors
hinged at its sides and the shelves (drawers with their slots) the stocking task fills.

The task prefabs (content/prefabs/Fridge*.json) refer to "/<task>Model/DoorRight", "DoorLeft"
(turned about Y to open) and the drawers under "Boxes"; the drawers, their slots, colliders and
components stay exactly as the task expects. Frame as the level generator's: origin on the floor,
front toward local -Z, width along X.

Run through the level generator: python3 tools/make_content.py
"""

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


def write():
    for name, (width, doors, rows, stacks) in FRIDGES.items():
        write_json("prefabs/%sModel.json" % name, fridge(name, width, doors, rows, stacks))


if __name__ == "__main__":
    write()
