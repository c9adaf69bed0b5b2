"""The microwave's model: the kitchen cabinet it stands on and the oven itself, with a glass door the
player sees the turntable through, and the warm light that comes on inside while it heats.

The task prefab (content/prefabs/Microwave.json) refers to "/MicrowaveModel/Door" (hinged at its
left edge, turned about Y to open), "/MicrowaveModel/Oven/Plate" (the burger is set down on it and
turns with it) and "/MicrowaveModel/Oven/Light" (hidden; shown while heating). The countdown label
of the task sits on "Display". Frame as the level generator's: origin on the floor, front toward
local -Z, width along X.

Run through the level generator: python3 tools/make_content.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from make_content import node  # noqa: E402
from make_content import write as write_json  # noqa: E402
import meshgen  # noqa: E402

WOOD, WOOD_DARK, COUNTER = "#c8955f", "#a87846", "#e4e0d8"
SHELL, SHELL_DARK, STEEL, INTERIOR = "#f1f1ee", "#d3d6da", "#b9c0c7", "#d9d4c6"
# The oven's box, in the model's frame: the cavity on the left, the controls on the right.
OVEN_W, OVEN_D, OVEN_BOTTOM, OVEN_TOP = 0.84, 0.56, 0.9, 1.42
CAVITY_X = (-0.38, 0.16)
CAVITY_Y = (0.945, 1.375)
CAVITY_MID = ((CAVITY_X[0] + CAVITY_X[1]) / 2, (CAVITY_Y[0] + CAVITY_Y[1]) / 2)
PLATE = (-0.12, 0.9525, 0)


def part(name, mesh, color, pos=(0, 0, 0), rot=None, material=None, active=True, children=None):
    comps = [{"type": "MeshRenderer", "mesh": "meshes/%s.obj" % mesh, "materials": [material or "gen:lit:" + color]}]
    return node(name, comps, pos=pos, rot=rot, active=active, children=children)


def rb(size, radius=0.0, center=(0, 0, 0)):
    """A rounded box with as many steps round its edges as their size is worth."""
    steps = 1 if radius < 0.008 else 2 if radius < 0.02 else 3
    return meshgen.rounded_box(size, radius=radius, steps=steps, center=center)


def meshes():
    out = {
        # The cabinet under the oven.
        "MicrowaveCabinet": rb((1.0, 0.8, 0.62), radius=0.02, center=(0, 0.48, 0)),
        "MicrowavePlinth": rb((0.94, 0.08, 0.54), radius=0.01, center=(0, 0.04, 0.02)),
        "MicrowaveCounter": rb((1.04, 0.04, 0.66), radius=0.014),
        "MicrowaveCabinetDoor": meshgen.merged(
            rb((0.47, 0.76, 0.02), radius=0.008),
            meshgen.frame((0.39, 0.66), (0.31, 0.58), 0.012, radius=0.004).moved((0, 0, -0.012))),
        "MicrowaveKnob": meshgen.merged(
            rb((0.02, 0.14, 0.02), radius=0.009, center=(0, 0, -0.028)),
            rb((0.014, 0.014, 0.03), radius=0.004, center=(0, 0.055, -0.012)),
            rb((0.014, 0.014, 0.03), radius=0.004, center=(0, -0.055, -0.012))),
        # The oven: a rounded shell around the cavity and the control block.
        "MicrowaveRoof": rb((OVEN_W, 0.05, OVEN_D), radius=0.022),
        "MicrowaveBottom": rb((OVEN_W, 0.05, OVEN_D), radius=0.022),
        "MicrowaveSide": rb((0.04, OVEN_TOP - OVEN_BOTTOM, OVEN_D), radius=0.018),
        "MicrowaveBack": rb((OVEN_W - 0.04, OVEN_TOP - OVEN_BOTTOM - 0.04, 0.02), radius=0.006),
        "MicrowaveControls": rb((0.26, OVEN_TOP - OVEN_BOTTOM, OVEN_D), radius=0.022),
        "MicrowavePanel": rb((0.2, 0.44, 0.012), radius=0.02),
        "MicrowaveDisplay": rb((0.17, 0.075, 0.006), radius=0.012),
        "MicrowaveDial": meshgen.merged(
            meshgen.rounded_cylinder(0.05, 0.022, bevel=0.006, segments=28),
            meshgen.rounded_cylinder(0.038, 0.032, bevel=0.01, segments=28)).moved(rot=(-90, 0, 0)),
        "MicrowaveKey": rb((0.07, 0.04, 0.012), radius=0.008),
        "MicrowaveMark": rb((0.008, 0.03, 0.004), radius=0.002),
        "MicrowaveFoot": meshgen.rounded_cylinder(0.02, 0.012, bevel=0.004, segments=12),
        # The turntable on its hub, three ribs on it so its turning shows.
        "MicrowavePlate": meshgen.merged(
            meshgen.lathe([(0.0, -0.0025), (0.17, -0.0025), (0.182, 0.004), (0.178, 0.006), (0.165, 0.0005),
                           (0.0, 0.0005)], 40, caps=False),
            *[rb((0.026, 0.003, 0.01), radius=0.001, center=(0.15 * dx, 0.001, 0.15 * dz))
              for dx, dz in ((1, 0), (-0.5, 0.866), (-0.5, -0.866))]),
        "MicrowaveHub": meshgen.rounded_cylinder(0.04, 0.012, bevel=0.004).moved((0, -0.009, 0)),
        # The door: a frame round a window, hinged at x = 0.
        "MicrowaveDoorFrame": meshgen.frame((0.56, 0.5), (0.42, 0.34), 0.024, radius=0.01,
                                            offset=(-0.02, 0)).moved((0.28, 0, -0.012)),
        "MicrowaveGlass": rb((0.426, 0.346, 0.004), radius=0.0),
        "MicrowaveHandle": meshgen.merged(
            rb((0.026, 0.38, 0.026), radius=0.012, center=(0, 0, -0.018)),
            rb((0.018, 0.02, 0.03), radius=0.005, center=(0, 0.15, 0.0)),
            rb((0.018, 0.02, 0.03), radius=0.005, center=(0, -0.15, 0.0))),
        # Inside while heating: a warm lining on the walls, roof and floor, and a lamp under the roof.
        "MicrowaveLining": meshgen.merged(
            meshgen.sheet(CAVITY_X[1] - CAVITY_X[0], CAVITY_Y[1] - CAVITY_Y[0], 1, 1)
            .moved((0, 0, 0.24)),
            meshgen.sheet(OVEN_D - 0.06, CAVITY_Y[1] - CAVITY_Y[0], 1, 1)
            .moved((CAVITY_X[0] - CAVITY_MID[0] + 0.002, 0, -0.01), rot=(0, -90, 0)),
            meshgen.sheet(OVEN_D - 0.06, CAVITY_Y[1] - CAVITY_Y[0], 1, 1)
            .moved((CAVITY_X[1] - CAVITY_MID[0] - 0.002, 0, -0.01), rot=(0, 90, 0)),
            meshgen.sheet(CAVITY_X[1] - CAVITY_X[0], OVEN_D - 0.06, 1, 1)
            .moved((0, (CAVITY_Y[1] - CAVITY_Y[0]) / 2 - 0.002, -0.01), rot=(-90, 0, 0)),
            meshgen.sheet(CAVITY_X[1] - CAVITY_X[0], OVEN_D - 0.06, 1, 1)
            .moved((0, -(CAVITY_Y[1] - CAVITY_Y[0]) / 2 + 0.001, -0.01), rot=(90, 0, 0))),
        "MicrowaveLamp": rb((0.1, 0.01, 0.06), radius=0.004),
    }
    for name, m in out.items():
        meshgen.write_obj("meshes/%s.obj" % name, m, "microwave: " + name[len("Microwave"):].lower())


def cabinet():
    return node("Cabinet", children=[
        part("Body", "MicrowaveCabinet", WOOD),
        part("Plinth", "MicrowavePlinth", WOOD_DARK),
        part("Top", "MicrowaveCounter", COUNTER, pos=(0, 0.89, 0)),
        part("DoorL", "MicrowaveCabinetDoor", WOOD_DARK, pos=(-0.245, 0.47, -0.315)),
        part("DoorR", "MicrowaveCabinetDoor", WOOD_DARK, pos=(0.245, 0.47, -0.315)),
        part("KnobL", "MicrowaveKnob", STEEL, pos=(-0.05, 0.6, -0.325)),
        part("KnobR", "MicrowaveKnob", STEEL, pos=(0.05, 0.6, -0.325)),
    ])


def oven():
    mid_y = (OVEN_BOTTOM + OVEN_TOP) / 2
    cavity_mid = CAVITY_MID
    feet = [part("Foot%d" % (i + 1), "MicrowaveFoot", "#3a3d42", pos=(x, OVEN_BOTTOM - 0.005, z))
            for i, (x, z) in enumerate([(-0.36, -0.22), (0.36, -0.22), (-0.36, 0.22), (0.36, 0.22)])]
    light = node("Light", active=False, children=[
        part("Lining", "MicrowaveLining", "", pos=(cavity_mid[0], cavity_mid[1], 0), material="gen:unlit:#ffc56e"),
        part("Lamp", "MicrowaveLamp", "", pos=(cavity_mid[0], CAVITY_Y[1] - 0.008, 0.05),
             material="gen:unlit:#fff6d8"),
    ])
    return node("Oven", children=[
        part("Bottom", "MicrowaveBottom", SHELL, pos=(0, OVEN_BOTTOM + 0.02, 0)),
        part("Roof", "MicrowaveRoof", SHELL, pos=(0, OVEN_TOP - 0.02, 0)),
        part("Back", "MicrowaveBack", SHELL, pos=(0, mid_y, 0.27)),
        part("Left", "MicrowaveSide", SHELL, pos=(-0.40, mid_y, 0)),
        part("CavityBack", "MicrowaveBack", INTERIOR, pos=(0, mid_y, 0.255)),
        part("Controls", "MicrowaveControls", SHELL, pos=(0.29, mid_y, 0)),
        part("Panel", "MicrowavePanel", SHELL_DARK, pos=(0.28, mid_y, -0.282)),
        part("Display", "MicrowaveDisplay", "#2c3138", pos=(0.28, 1.32, -0.288)),
        part("Dial", "MicrowaveDial", STEEL, pos=(0.28, 1.17, -0.288)),
        part("DialMark", "MicrowaveMark", "#2c3138", pos=(0.28, 1.2, -0.322)),
        part("StartKey", "MicrowaveKey", "#4caf50", pos=(0.235, 1.03, -0.29)),
        part("StopKey", "MicrowaveKey", "#e0483e", pos=(0.325, 1.03, -0.29)),
        part("Plate", "MicrowavePlate", "#e3ecf0", pos=PLATE),
        part("PlateHub", "MicrowaveHub", "#9aa4ab", pos=PLATE),
        light,
    ] + feet)


def door():
    return node("Door", pos=(-0.42, 1.16, -0.29), children=[
        part("Frame", "MicrowaveDoorFrame", SHELL),
        # Light tint only: the turntable and the warm light show through.
        part("Window", "MicrowaveGlass", "", pos=(0.26, 0, -0.012), material="gen:lit:#b8d4e040"),
        part("Handle", "MicrowaveHandle", STEEL, pos=(0.52, 0, -0.03)),
    ])


def write():
    meshes()
    write_json("prefabs/MicrowaveModel.json", {"name": "MicrowaveModel", "children": [cabinet(), oven(), door()]})


if __name__ == "__main__":
    write()
