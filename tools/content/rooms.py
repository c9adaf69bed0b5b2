"""A level's room: its theme's palette, the shell and the furniture chosen for it."""

import random

import meshgen

from .nodes import model, node, rbox, shape
from .furniture import (bed, bookshelf, chair, clock, coffee_table, counter, dresser, fridge, lamp, picture, piece,
                        plant, rug, sofa, table, tv_stand, window)


# Room textures, one per cycle of the level list; the first is used until the first cycle ends.
ROOM_TEXTURES = [
    "gen:stripes:#f1e4c8:#e2cfa8:14",         # cream wallpaper
    "gen:checker:#d3e7ee:#b4d0dc:8",          # pale blue tiles
    "gen:noise:#dbe9c8:#b3cd9b:6:7",          # sage plaster
    "gen:stripes:#f5d7d2:#e6b9b2:10:h",       # rose bands
]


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
