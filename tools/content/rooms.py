"""A level's room: its theme's palette, the shell (walls papered from the shared room material, a
lower wall in the theme's style, the floor) and the furniture and decoration offered to it, each
piece with the spots it may take; placement.furnish keeps what leaves the tasks alone."""

import random

import meshgen

from . import decor
from .decor_art import ART_NAMES, RECT_RUGS, ROUND_RUGS
from .furniture import (armchair, bed, bookshelf, chair, coffee_table, counter, dresser, filing_cabinet, fridge,
                        lamp, nightstand, plant, sideboard, side_table, sofa, stool, table, tv_stand, wardrobe)
from .nodes import mm_key, model, node, rbox, shape
from .placement import Choice, Group, floor_item, furnish, rug_item, single, wall_item
from .room_textures import WALL_REPEAT_M, wall_cell_uv


# Colours that go together, per room theme; a level takes one of its theme's by its number. The
# wallpaper ("paper", its "ink" and "ink2") is drawn into the room texture's cell of the palette;
# the floor is a material of room_textures.FLOORS; every piece takes its colours from here.
THEME_PALETTES = {
    "living": [
        {"wall": "#cfdce8", "paper": "#eef3f7", "ink": "#b8cadb", "ink2": "#e8c792", "floor": "FloorOak",
         "trim": "#f7f2e8", "wood": "#c08f60", "wood2": "#7d5434", "fabric": "#5d7fa8", "accent": "#f2c879",
         "accent2": "#e07a5f", "curtain": "#a9c3dc", "lamp": "#f7e6bf", "pot": "#d9825b", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#cfdcc6", "paper": "#eef2e8", "ink": "#b4c6a6", "ink2": "#e2b596", "floor": "FloorWalnut",
         "trim": "#fbf8f2", "wood": "#c9a27a", "wood2": "#8a6646", "fabric": "#7a9e7e", "accent": "#f4e3c1",
         "accent2": "#d98c6a", "curtain": "#e8d5b5", "lamp": "#fbeed2", "pot": "#c96f4a", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#ecd5c2", "paper": "#f8ede3", "ink": "#e0bfa5", "ink2": "#9fb9c9", "floor": "FloorChevron",
         "trim": "#f6efe3", "wood": "#a57a56", "wood2": "#5c4330", "fabric": "#c8553d", "accent": "#f0e6d2",
         "accent2": "#2d6a8f", "curtain": "#e6b8a2", "lamp": "#f3e7cc", "pot": "#3d5a80", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#e6dcc6", "paper": "#f6f0e2", "ink": "#d6c49d", "ink2": "#86b2ad", "floor": "FloorParquet",
         "trim": "#fbf8f1", "wood": "#b88a5e", "wood2": "#6e4b33", "fabric": "#2f7f7a", "accent": "#f2d6a2",
         "accent2": "#d9825b", "curtain": "#9cc5bf", "lamp": "#f7ead0", "pot": "#e2b04a", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
    ],
    "bedroom": [
        {"wall": "#e0d5ea", "paper": "#f5f0f8", "ink": "#d1c2e0", "ink2": "#a6cdbb", "floor": "FloorCarpet",
         "trim": "#fbf7f5", "wood": "#e2c8a6", "wood2": "#b08b66", "fabric": "#9b85c4", "accent": "#f6d3c8",
         "accent2": "#7fb3a6", "curtain": "#d8b9d6", "lamp": "#fde8d8", "pot": "#7fb3a6", "appliance": "#eef2f4",
         "cabinet": "#f7f2ee", "stone": "#dedad2"},
        {"wall": "#c9d4e2", "paper": "#eef2f7", "ink": "#b4c4d9", "ink2": "#eec98b", "floor": "FloorOak",
         "trim": "#f7f5ef", "wood": "#c49a6c", "wood2": "#8a6240", "fabric": "#3e5c86", "accent": "#f3e2c6",
         "accent2": "#e8a33d", "curtain": "#9fb6d1", "lamp": "#fff1d6", "pot": "#e8a33d", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#f3d8d0", "paper": "#fbefeb", "ink": "#eec5b9", "ink2": "#9cc3b3", "floor": "FloorWalnut",
         "trim": "#fdf9f4", "wood": "#d4b28c", "wood2": "#9c7650", "fabric": "#e58c8a", "accent": "#fbeee0",
         "accent2": "#6c9a8b", "curtain": "#f2c6b4", "lamp": "#fff0dc", "pot": "#6c9a8b", "appliance": "#eef2f4",
         "cabinet": "#f7f2ee", "stone": "#dedad2"},
        {"wall": "#d4e8dd", "paper": "#f0f8f3", "ink": "#bcdccb", "ink2": "#f0c46a", "floor": "FloorAsh",
         "trim": "#fbfaf6", "wood": "#e6cfa8", "wood2": "#b98f5f", "fabric": "#f2a65a", "accent": "#fff0c9",
         "accent2": "#5fa8d3", "curtain": "#f7d9a0", "lamp": "#fff2d8", "pot": "#5fa8d3", "appliance": "#eef2f4",
         "cabinet": "#f7f4ee", "stone": "#dedad2"},
    ],
    "kitchen": [
        {"wall": "#cfe6dd", "paper": "#f0f8f4", "ink": "#a9d3c4", "ink2": "#f2c777", "floor": "FloorTile",
         "trim": "#ffffff", "wood": "#d9b48a", "wood2": "#6fa99b", "fabric": "#5fa89a", "accent": "#f7d08a",
         "accent2": "#e86f5a", "curtain": "#f3d9a4", "lamp": "#fff4d8", "pot": "#e86f5a", "appliance": "#d9efe8",
         "cabinet": "#f7f4ee", "stone": "#e9e6e0"},
        {"wall": "#f3e3b6", "paper": "#fbf5e2", "ink": "#ebd18a", "ink2": "#7fa7c9", "floor": "FloorMint",
         "trim": "#fffdf8", "wood": "#c99b6d", "wood2": "#4d7ea8", "fabric": "#e2a93b", "accent": "#f4ecd8",
         "accent2": "#4d7ea8", "curtain": "#f2d58a", "lamp": "#fff2d2", "pot": "#4d7ea8", "appliance": "#f4ead2",
         "cabinet": "#fbf7ee", "stone": "#e2ddd3"},
        {"wall": "#efdccf", "paper": "#fbf3ec", "ink": "#e4b8a0", "ink2": "#8fb08a", "floor": "FloorTerracotta",
         "trim": "#fffaf4", "wood": "#caa27a", "wood2": "#6f9a76", "fabric": "#6f9a76", "accent": "#f6e3c5",
         "accent2": "#d46a4c", "curtain": "#e9c9b0", "lamp": "#fff1dc", "pot": "#d46a4c", "appliance": "#f3efe9",
         "cabinet": "#f8f3ec", "stone": "#e8e2d8"},
        {"wall": "#d5e1ee", "paper": "#f3f7fb", "ink": "#a6bdd9", "ink2": "#e7b25e", "floor": "FloorTileBlue",
         "trim": "#ffffff", "wood": "#d2ad85", "wood2": "#3f6797", "fabric": "#3f6797", "accent": "#f6e7c6",
         "accent2": "#e7a13e", "curtain": "#c3d5ea", "lamp": "#fff4d8", "pot": "#e7a13e", "appliance": "#eef3f8",
         "cabinet": "#f7f8f9", "stone": "#e6e8eb"},
    ],
    "study": [
        {"wall": "#bfd0bd", "paper": "#e7efe4", "ink": "#a9c0a6", "ink2": "#d7b46c", "floor": "FloorWalnut",
         "trim": "#efe9dc", "wood": "#9a7455", "wood2": "#5c4330", "fabric": "#3d7a63", "accent": "#e9c46a",
         "accent2": "#c8553d", "curtain": "#b8c9a8", "lamp": "#f4e6c4", "pot": "#c8553d", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#c9d4df", "paper": "#edf1f5", "ink": "#b1c0cf", "ink2": "#e3a59d", "floor": "FloorOak",
         "trim": "#f5f2ea", "wood": "#b08a64", "wood2": "#6e5238", "fabric": "#4f6d8f", "accent": "#f0c27b",
         "accent2": "#d9534f", "curtain": "#c3d0dd", "lamp": "#fbf0d9", "pot": "#d9534f", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#b9c4d6", "paper": "#e1e7ef", "ink": "#a5b3c9", "ink2": "#c9a66b", "floor": "FloorChevronDark",
         "trim": "#f2efe8", "wood": "#8d6748", "wood2": "#4e3826", "fabric": "#8a3b3b", "accent": "#e4c48a",
         "accent2": "#2f5d7c", "curtain": "#8fa3c0", "lamp": "#f6e9cc", "pot": "#2f5d7c", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
        {"wall": "#e2d3bd", "paper": "#f4ecdf", "ink": "#d3bd9c", "ink2": "#7f9c8c", "floor": "FloorParquet",
         "trim": "#fbf7ef", "wood": "#a8825c", "wood2": "#5f4530", "fabric": "#56705f", "accent": "#e9c98f",
         "accent2": "#b5533c", "curtain": "#c9b79a", "lamp": "#f8ecd2", "pot": "#b5533c", "appliance": "#eef2f4",
         "cabinet": "#f3efe6", "stone": "#dedad2"},
    ],
}
THEMES = ["living", "bedroom", "kitchen", "study"]


# The first rooms are all kitchens (their tasks are the easy ones): each of them its own colours.
OPENING_PALETTES = {2: 3, 3: 2}


def palette_index(level, theme):
    if level in OPENING_PALETTES:
        return OPENING_PALETTES[level] % len(THEME_PALETTES[theme])
    return ((level - 1) // len(THEMES)) % len(THEME_PALETTES[theme])


def palette(level, theme):
    return THEME_PALETTES[theme][palette_index(level, theme)]


# ---------------------------------------------------------------- the shell

WALLS = [("Back", (3.999, 2.25, 0), 90), ("Left", (0, 2.25, 3.999), 0), ("Right", (0, 2.25, -3.999), 180)]


def papered_walls(theme, column):
    """The three walls' paper: the shared room material, its coordinates in the cell of this theme
    and palette, one repeat every WALL_REPEAT_M metres."""
    uv = wall_cell_uv(THEMES.index(theme), column)
    key = "Wallpaper_%d_%d" % (THEMES.index(theme), column)
    return [shape("Paper" + name, key, lambda: meshgen.tiled_sheet(8.0, 4.5, WALL_REPEAT_M, uv), "", pos=pos,
                  rot=(0, yaw, 0), material="Room") for name, pos, yaw in WALLS]


def lower_wall(theme, c):
    """The lower wall in the theme's style: beadboard in a bedroom, moulded panels in a living room,
    glazed tiles in a kitchen, dark wood panelling in a study; a rail along the top of each."""
    length = 8.2
    if theme == "kitchen":
        height, face, rail = 1.2, None, c["trim"]
    elif theme == "study":
        height, face, rail = 1.25, c["wood2"], c["wood"]
    else:
        height, face, rail = (0.95 if theme == "living" else 1.0), c["wall"], c["trim"]

    def battens():
        xs = [-length / 2 + 0.3 + 0.55 * i for i in range(int((length - 0.6) / 0.55) + 1)]
        return meshgen.merged(*[meshgen.rounded_box((0.05, height - 0.06, 0.02), radius=0.008, steps=1,
                                                    center=(x, 0, -0.01)) for x in xs])

    def along(n, build):
        """n panels side by side across the wall, each build(x, w) at its middle x, w wide."""
        w = length / n
        return meshgen.merged(*[build(-length / 2 + w * (i + 0.5), w) for i in range(n)])

    def mouldings():
        return along(7, lambda x, w: meshgen.frame((w - 0.22, height - 0.3), (w - 0.3, height - 0.38), 0.018).moved(
            (x, -0.02, -0.01)))

    def panels():
        return along(8, lambda x, w: meshgen.merged(
            meshgen.frame((w - 0.08, height - 0.2), (w - 0.2, height - 0.32), 0.03).moved((x, 0.0, -0.015)),
            meshgen.rounded_box((w - 0.24, height - 0.36, 0.02), radius=0.0, center=(x, 0.0, -0.02))))

    parts = []
    for name, (pos, yaw) in (("Back", ((3.985, height / 2, 0), 90)), ("Left", ((0, height / 2, 3.985), 0)),
                             ("Right", ((0, height / 2, -3.985), 180))):
        if theme == "kitchen":
            children = [shape("Tiles", "WallTiles_%s" % mm_key(height), lambda: meshgen.tiled_sheet(
                length, height, 0.6).moved((0, 0, -0.012)), "", material="WallTile")]
        else:
            children = [rbox("Panel", (length, height, 0.02), face, radius=0.004)]
            if theme == "bedroom":
                children.append(shape("Battens", "WainscotBattens", battens, face))
            elif theme == "living":
                children.append(shape("Mouldings", "WainscotMouldings", mouldings, c["trim"]))
            else:
                children.append(shape("Panels", "WainscotPanels", panels, face))
        children.append(rbox("Rail", (length, 0.05, 0.045), rail, (0, height / 2, -0.012), 0.012))
        parts.append(node("LowerWall" + name, pos=pos, rot=(0, yaw, 0), children=children))
    return parts


def shell(theme, c, column):
    return [
        model("Floor", "plane", "", scale=(0.82, 1, 0.82), material=c["floor"]),
        model("BackWall", "cube", c["wall"], pos=(4.1, 2.25, 0), scale=(0.2, 4.5, 8.4)),
        model("LeftWall", "cube", c["wall"], pos=(0, 2.25, 4.1), scale=(8.4, 4.5, 0.2)),
        model("RightWall", "cube", c["wall"], pos=(0, 2.25, -4.1), scale=(8.4, 4.5, 0.2)),
    ] + papered_walls(theme, column) + [
        rbox("SkirtBack", (0.05, 0.14, 8.2), c["trim"], (3.97, 0.07, 0), 0.012),
        rbox("SkirtLeft", (8.2, 0.14, 0.05), c["trim"], (0, 0.07, 3.97), 0.012),
        rbox("SkirtRight", (8.2, 0.14, 0.05), c["trim"], (0, 0.07, -3.97), 0.012),
    ] + lower_wall(theme, c)


# ---------------------------------------------------------------- spots

BACK_X = 3.95  # the face of the skirting on the back wall
SIDE_Z = 3.95
WALL_X = 3.975  # where a hung piece's back sits


def back(depth, z, x=None):
    """A floor spot with the back against the back wall, facing the room."""
    return ((BACK_X - depth / 2 if x is None else x, 0, z), 90)


def side(depth, x, s):
    """A floor spot with the back against the left (s = 1) or right (s = -1) wall."""
    return ((x, 0, s * (SIDE_Z - depth / 2)), 0 if s > 0 else 180)


def on_back(z, y):
    return ((WALL_X, y, z), 90)


def on_side(x, y, s):
    return ((x, y, s * WALL_X), 0 if s > 0 else 180)


def dedupe(spots):
    out = []
    for s in spots:
        if s not in out:
            out.append(s)
    return out


# ---------------------------------------------------------------- what each theme offers

def wall_art_groups(c, rnd, f, arts):
    """Pictures, a clock and shelves for the side walls, seen when the room is turned."""
    groups = []
    for s in (f, -f):
        kind = rnd.choice(["art", "clock", "shelf"])
        spots = [on_side(x, rnd.choice([2.2, 2.4]), s) for x in (1.6, 0.6, 2.4, -0.4)]
        if kind == "art":
            w, h = rnd.choice([(1.0, 0.7), (0.7, 0.9), (0.8, 0.6)])
            item = wall_item("SidePicture", [decor.framed_art(c, w, h, arts.pop())])
        elif kind == "clock":
            item = wall_item("Clock", decor.clock(c))
        else:
            item = wall_item("SideShelf", [decor.wall_shelf(c, rnd)])
            spots = [((p[0], 1.8, p[2]), yaw) for p, yaw in spots]
        groups.append(single(item, spots))
    return groups


def plants_groups(c, rnd, spots, count):
    kinds = [("Plant", lambda: plant(c)), ("SnakePlant", lambda: decor.snake_plant(c)),
             ("BasketPlant", lambda: decor.basket_plant(c)), ("FloorVase", lambda: decor.floor_vase(c))]
    rnd.shuffle(kinds)
    return [single(floor_item(kinds[i][0], kinds[i][1]()), spots) for i in range(min(count, len(kinds)))]


def window_group(c, rnd, f, z0, width=None):
    wide = width or rnd.choice([1.3, 1.6])
    item = wall_item("Window", decor.window(c, wide))
    zs = [round(rnd.uniform(-1.0, 1.0), 2), 1.5 * f, -1.5 * f, 2.2 * f, -2.2 * f]
    return single(item, [on_back(z, 2.7) for z in zs] + [on_side(x, 2.5, s) for s in (f, -f) for x in (1.4, 0.2)])


def living(c, rnd, f, z0, arts):
    rug_w, rug_d = 2.6, 1.8
    rect = rnd.random() < 0.6
    rug_parts = decor.rect_rug(rnd.randrange(len(RECT_RUGS)), rug_w, rug_d) if rect else \
        decor.round_rug(rnd.randrange(len(ROUND_RUGS)), 1.15)
    rug = rug_item("Rug", rug_parts)
    side_tab = floor_item("SideTable", side_table(c) + [decor.table_lamp(c, (0, 0.555, 0))])
    art = wall_item("Art", decor.gallery(c, arts[-3:], rnd)) if rnd.random() < 0.6 else \
        wall_item("Art", [decor.framed_art(c, 1.1, 0.75, arts[-1])])
    sofa_group = Group(
        [back(0.95, z0, 3.45)] + [back(0.95, z * f, 3.45) for z in (1.6, -1.6, 2.4, -2.4)]
        + [side(0.95, x, s) for s in (f, -f) for x in (1.4, 0.4)],
        [(floor_item("Sofa", sofa(c)), (0, 0, 0), 0, True),
         (art, (0, 2.45, 0.52), 0, False),
         (side_tab, (-1.45 * f, 0, 0.1), 0, False),
         (floor_item("Lamp", lamp(c)), (1.45 * f, 0, 0.15), 0, False),
         (floor_item("CoffeeTable", coffee_table(c)), (0, 0, -1.75), 0, False),
         (rug, (0, 0, -1.45), 0, False),
         (floor_item("Pouf", decor.pouf(c)), (1.2 * f, 0, -1.85), 0, False)])
    groups = [sofa_group]
    groups.append(single(floor_item("Armchair", armchair(c, c["accent2"] if rnd.random() < 0.5 else None)),
                         [((3.2, 0, 2.5 * s), 90 + 35 * s) for s in (-f, f)]
                         + [((2.6, 0, 2.6 * s), 90 + 45 * s) for s in (-f, f)]
                         + [side(0.9, x, s) for s in (-f, f) for x in (2.6, 1.0)]))
    groups.append(window_group(c, rnd, f, z0))
    groups.append(single(floor_item("TV", tv_stand(c)),
                         [side(0.5, x, s) for s in (-f, f) for x in (0.8, 2.0, -0.4)]))
    groups.append(single(floor_item("Sideboard", sideboard(c) + [
        decor.vase(c, (-0.5, 0.77, 0), c["accent2"], 0.24), decor.book_stack(c, (0.45, 0.77, 0.02)),
        decor.small_plant(c, (0.05, 0.77, 0.02))]),
        [back(0.48, z * f) for z in (1.9, -1.9, 0.0, 2.9, -2.9)] + [side(0.48, x, s) for s in (-f, f) for x in (2.2, 0.6)]))
    groups += plants_groups(c, rnd, dedupe([back(0.55, z * f, 3.55) for z in (2.1, -2.1, 1.5, -1.5, 3.3, -3.3)]
                                           + [((2.4, 0, z * f), 90) for z in (2.0, -2.0)]
                                           + [side(0.55, x, s) for s in (f, -f) for x in (0.0, 2.9)]), 3)
    groups.append(single(wall_item("Shelf", [decor.wall_shelf(c, rnd, 1.0)]),
                         [on_back(z * f, 1.85) for z in (1.5, -1.5, 0.4, -0.4)]))
    groups.append(Group([on_back(z * f, 2.35) for z in (1.9, -1.9, 0.9, -0.9)],
                        [(wall_item("SconceL", [decor.sconce(c)]), (-0.3, 0, 0), 0, True),
                         (wall_item("SconceR", [decor.sconce(c)]), (0.3, 0, 0), 0, True)]))
    return groups + wall_art_groups(c, rnd, f, arts)


def bedroom(c, rnd, f, z0, arts, single_bed):
    teddy = single_bed or rnd.random() < 0.5
    rug_design = rnd.randrange(len(RECT_RUGS))
    garland = rnd.random() < 0.5
    gallery = decor.gallery(c, arts[-3:], rnd)

    def stand(name, s):
        return floor_item(name, nightstand(c) + [decor.table_lamp(c, (0.06 * s, 0.57, 0.04))]
                          + ([decor.book_stack(c, (-0.1 * s, 0.57, -0.06), 2)] if s > 0 else []))

    def bed_group(w):
        """The bed with a night table each side, a rug under its foot and something on the wall over it;
        its head to the back wall where it is in view, else to a side wall."""
        stand_x = w / 2 + 0.38
        bed_parts = bed(c, w)
        if teddy:
            bed_parts.append(decor.teddy(c, (0.35 if w > 1.4 else -0.3, 0.6, 0.55)))
        above = wall_item("Garland", decor.garland(c, 1.8)) if garland else \
            wall_item("Art", gallery)
        anchors = ([back(2.2, z0, 2.83)] + [back(2.2, z * f, 2.83) for z in (0.0, 1.0, -1.0, 1.8, -1.8, 2.2, -2.2, 2.6, -2.6)]
                   + [side(2.2, x, s) for s in (f, -f) for x in (2.4, 1.4, 0.4)])
        return Group(dedupe(anchors), [
            (floor_item("Bed", bed_parts), (0, 0, 0), 0, True),
            (stand("NightstandL", 1), (stand_x, 0, 0.86), 0, False),
            (stand("NightstandR", -1), (-stand_x, 0, 0.86), 0, False),
            (above, (0, 2.55 if garland else 2.2, 1.145), 0, False),
            (rug_item("Rug", decor.rect_rug(rug_design, 2.4, 1.6)), (0, 0, -0.75), 0, False)])
    groups = [bed_group(1.2) if single_bed else Choice([bed_group(1.7), bed_group(1.2)])]
    groups.append(single(floor_item("Wardrobe", wardrobe(c)),
                         [side(0.64, x, s) for s in (-f, f) for x in (1.2, 0.0, 2.6)]
                         + [back(0.64, z * f) for z in (2.7, -2.7)]))
    groups.append(single(floor_item("Dresser", dresser(c) + [
        decor.vase(c, (0.4, 1.0, 0), c["accent2"]), decor.small_plant(c, (-0.4, 1.0, 0.02))]),
        [side(0.54, x, s) for s in (f, -f) for x in (0.9, 2.2, -0.3)] + [back(0.54, z * f) for z in (1.9, -1.9)]))
    groups.append(window_group(c, rnd, f, z0))
    groups.append(single(floor_item("Armchair", armchair(c, c["accent2"])),
                         [((3.2, 0, 2.5 * s), 90 + 35 * s) for s in (-f, f)]
                         + [((2.4, 0, 2.7 * s), 90 + 45 * s) for s in (-f, f)]))
    groups.append(single(floor_item("Lamp", lamp(c)),
                         [back(0.5, z * f, 3.55) for z in (2.0, -2.0, 3.2, -3.2)]))
    groups.append(single(floor_item("Basket", decor.blanket_basket(c)),
                         [((2.0, 0, z * f), 90) for z in (1.9, -1.9, 2.7, -2.7)] + [side(0.45, 0.2, s) for s in (f, -f)]))
    groups.append(single(rug_item("RoundRug", decor.round_rug(rnd.randrange(len(ROUND_RUGS)), 0.9)),
                         [((x, 0, z * f), 0) for x, z in ((1.2, 0.0), (0.9, 1.0), (0.9, -1.0), (0.5, 1.6), (0.5, -1.6))]))
    groups += plants_groups(c, rnd, dedupe([back(0.55, z * f, 3.55) for z in (1.6, -1.6, 2.3, -2.3, 3.3, -3.3)]
                                           + [side(0.55, x, s) for s in (f, -f) for x in (0.0, 2.9)]), 2)
    groups.append(single(wall_item("Shelf", [decor.wall_shelf(c, rnd, 1.0)]),
                         [on_back(z * f, 1.85) for z in (1.6, -1.6, 0.6, -0.6)]))
    return groups + wall_art_groups(c, rnd, f, arts)


def kitchen(c, rnd, f, z0, arts, fridge_task):
    z = z0 + 0.6
    counter_group = Group(
        [back(0.7, z, 3.6)] + [back(0.7, zz * f, 3.6) for zz in (1.7, -1.7, 2.5, -2.5)]
        + [side(0.7, x, s) for s in (f, -f) for x in (1.6, 0.4)],
        [(floor_item("Counter", counter(c) + [decor.small_plant(c, (1.0, 0.95, 0.12))]),
          (0, 0, 0), 0, True),
         (wall_item("Cupboards", decor.upper_cabinets(c, 1.6)), (-0.35, 1.95, 0.37), 0, False),
         (wall_item("JarShelf", decor.jar_shelf(c, rnd, 0.8)), (0.8, 1.75, 0.37), 0, False),
         (rug_item("Runner", decor.rect_rug(3, 2.1, 0.75)), (0, 0, -0.95), 0, False)])
    groups = [counter_group]
    if not fridge_task:
        groups.append(single(floor_item("Fridge", fridge(c)),
                             [back(0.72, zz * f, 3.5) for zz in (-2.4, 2.4, -3.2, 3.2)]
                             + [side(0.72, x, s) for s in (-f, f) for x in (2.9, 0.3)]))
    chairs = [chair, stool][rnd.random() < 0.35]
    table_group = Group(
        [((1.4, 0, z0), 90)] + [((x, 0, zz * f), 90) for x, zz in ((1.5, 1.5), (1.5, -1.5), (0.6, 2.2), (0.6, -2.2),
                                                                    (2.2, 2.3), (2.2, -2.3))],
        [(floor_item("Table", table(c) + [decor.fruit_bowl(c, (0.2, 0.785, 0.05)),
                                          decor.mug(c, (-0.35, 0.785, -0.1))]), (0, 0, 0), 0, True),
         (floor_item("ChairA", chairs(c)), (0, 0, -0.62), 180, False),
         (floor_item("ChairB", chairs(c)), (0, 0, 0.62), 0, False),
         (floor_item("ChairC", chairs(c)), (0.9, 0, 0), 90, False),
         (rug_item("TableRug", decor.rect_rug(rnd.choice([1, 2]), 2.4, 1.6)), (0, 0, 0), 0, False)])
    groups.append(table_group)
    groups.append(window_group(c, rnd, f, z0, 1.3))
    groups.append(single(wall_item("Plates", decor.plates(c)),
                         [on_back(zz * f, 2.2) for zz in (-1.3, 1.3, -0.6, 0.6)] + [on_side(x, 2.3, s) for s in (f, -f)
                                                                                      for x in (1.4, 0.2)]))
    groups.append(single(wall_item("Rail", decor.utensil_rail(c)),
                         [on_back(zz * f, 1.7) for zz in (1.6, -1.6, 2.3, -2.3)]))
    groups += plants_groups(c, rnd, dedupe([back(0.55, zz * f, 3.55) for zz in (-1.6, 1.6, 2.2, -2.2, 3.3, -3.3)]
                                           + [side(0.55, x, s) for s in (f, -f) for x in (0.4, 2.9)]), 2)
    groups.append(single(floor_item("Stool", stool(c)),
                         [((2.6, 0, zz * f), 90) for zz in (1.9, -1.9, 2.8, -2.8)]))
    return groups + wall_art_groups(c, rnd, f, arts)


def study(c, rnd, f, z0, arts):
    desk_top = 0.785
    desk = floor_item("Desk", table(c, 1.5, 0.75, 0.75) + [
        decor.laptop(c, (0.1, desk_top, 0.02)), decor.desk_lamp(c, (-0.55, desk_top, 0.15)),
        decor.book_stack(c, (0.55, desk_top, 0.1), 3), decor.mug(c, (0.45, desk_top, -0.2))])
    desk_group = Group(
        [back(0.75, z0 + 1.2 * f, 3.55)] + [back(0.75, zz * f, 3.55) for zz in (1.6, -1.6, 2.4, -2.4, 0.0)]
        + [side(0.75, x, s) for s in (f, -f) for x in (1.6, 0.4)],
        [(desk, (0, 0, 0), 0, True),
         (floor_item("Chair", chair(c)), (0.1, 0, -0.6), 180, False),
         (wall_item("Board", decor.corkboard(c, rnd)), (0, 1.65, 0.4), 0, False),
         (floor_item("Cabinet", filing_cabinet(c)), (-1.05, 0, 0.08), 0, False)])
    groups = [desk_group]
    groups.append(single(floor_item("Bookshelf", bookshelf(c) + [decor.small_plant(c, (0.3, 2.015, 0), True)]),
                         [back(0.42, z0 - 1.2 * f)] + [back(0.42, zz * f) for zz in (-1.7, 1.7, -2.5, 2.5)]
                         + [side(0.42, x, s) for s in (-f, f) for x in (2.4, 1.0, -0.3)]))
    groups.append(Group(
        [((3.1, 0, 2.4 * s), 90 + 35 * s) for s in (-f, f)] + [((2.4, 0, 2.8 * s), 90 + 45 * s) for s in (-f, f)]
        + [side(0.9, x, s) for s in (-f, f) for x in (2.2, 0.6)],
        [(floor_item("Armchair", armchair(c)), (0, 0, 0), 0, True),
         (floor_item("Lamp", lamp(c)), (0.75, 0, 0.2), 0, False),
         (floor_item("SideTable", side_table(c) + [decor.globe(c, (0, 0.555, 0))]), (-0.75, 0, 0.1),
          0, False)]))
    rect = rnd.random() < 0.7
    groups.append(single(rug_item("Rug", decor.rect_rug(rnd.choice([0, 1, 2]), 2.6, 1.8) if rect else
                                  decor.round_rug(rnd.randrange(len(ROUND_RUGS)), 1.1)),
                         [((x, 0, zz * f), 90) for x, zz in ((1.5, z0), (1.0, 0.0), (1.6, 1.2), (1.6, -1.2),
                                                              (0.8, 1.6), (0.8, -1.6))]))
    groups.append(window_group(c, rnd, f, z0))
    groups.append(single(wall_item("Art", [decor.framed_art(c, 1.0, 0.7, arts[-1], "#2f3437")]),
                         [on_back(zz * f, 2.5) for zz in (-1.6, 1.6, 0.0, -2.2, 2.2)]))
    groups.append(single(wall_item("Clock", decor.clock(c)),
                         [on_back(zz * f, 2.8) for zz in (1.8, -1.8, 0.9, -0.9)]))
    groups += plants_groups(c, rnd, dedupe([back(0.55, zz * f, 3.55) for zz in (-2.1, 2.1, 3.3, -3.3)]
                                           + [side(0.55, x, s) for s in (f, -f) for x in (0.0, 2.9)]), 2)
    return groups + wall_art_groups(c, rnd, f, arts)


def high_decor(c, rnd, f, theme, arts):
    """Something high on the back wall, over what stands against it: a picture, or in a kitchen a clock."""
    if theme == "kitchen":
        item = wall_item("HighClock", decor.clock(c))
    elif rnd.random() < 0.5:
        item = wall_item("HighArt", [decor.framed_art(c, 0.9, 0.65, arts[0], c["wood2"])])
    else:
        item = wall_item("HighArt", [decor.framed_art(c, 0.5, 0.62, arts[0], "#2f3437", pos=(-0.32, 0, 0), name="Left"),
                                     decor.framed_art(c, 0.5, 0.62, arts[1], "#2f3437", pos=(0.32, 0, 0), name="Right")])
    return single(item, [on_back(z * f, 2.75) for z in (0.0, 0.7, -0.7, 1.4, -1.4)])


def front_rug(level, theme):
    """A rug on the bare boards nearest the camera, where no task is done on the floor and no other rug
    lies; its own draw, so the rest of the room stays as it was."""
    rnd = random.Random(9000 + level)
    design = rnd.choice([1, 2, 3])  # the medallion is too loud this near
    if theme == "kitchen" or rnd.random() < 0.5:
        big = decor.rect_rug(design, 2.2, 1.4)
    else:
        big = decor.round_rug(rnd.randrange(len(ROUND_RUGS)), 0.85)
    spots = [((x, 0, z), 90) for x in (0.45, 0.25, 0.05) for z in (0.0, 0.3, -0.3)]
    # Where a task on the floor comes near, a narrower one nearer the camera.
    near = [((x, 0, z), 90) for x in (-0.05, -0.2) for z in (0.0, 0.3, -0.3)]
    return Choice([single(rug_item("FrontRug", big), spots),
                   single(rug_item("FrontRug", decor.rect_rug(design, 2.0, 1.0)), near)])


def near_middle(piece):
    """Whether a piece stands in the middle of the view at rest, short of the back of the room."""
    x, _, z = piece["position"]
    return x < 2.2 and abs(z) < 1.4


def room(level, theme, placed):
    """One level's room: the shell and what of its theme's furniture leaves the tasks alone."""
    rnd = random.Random(1000 + level)
    c = palette(level, theme)
    column = palette_index(level, theme)
    flip = 1 if rnd.random() < 0.5 else -1  # mirror the side pieces
    if theme == "study" and column == 3:
        flip = -flip  # so that not every study has its desk on the left
    z0 = round(rnd.uniform(-0.5, 0.5), 2)
    arts = list(range(len(ART_NAMES)))
    rnd.shuffle(arts)
    if theme == "living":
        groups = living(c, rnd, flip, z0, arts)
    elif theme == "bedroom":
        groups = bedroom(c, rnd, flip, z0, arts, single_bed=column == 3)
    elif theme == "kitchen":
        groups = kitchen(c, rnd, flip, z0, arts, any(k.get("family") == "fridge" for k, _, _ in placed))
    else:
        groups = study(c, rnd, flip, z0, arts)
    # A rug under each table task's table, where nothing is done on the floor near it.
    rugs = [single(rug_item("TaskRug%d" % (i + 1), decor.rect_rug(rnd.randrange(len(RECT_RUGS)), 2.2, 1.6)),
                   [((pos[0], 0, pos[2]), rot[1])]) for i, (k, pos, rot) in enumerate(placed) if k["surface"] == "table"]
    groups.append(high_decor(c, rnd, flip, theme, arts))
    groups.append(front_rug(level, theme))
    pieces = furnish(rugs + groups, placed, c)
    # Two rugs one behind the other in the middle of the view read as clutter: the front one goes.
    if any(near_middle(p) for p in pieces if p["name"] != "FrontRug" and ("Rug" in p["name"] or p["name"] == "Runner")):
        pieces = [p for p in pieces if p["name"] != "FrontRug"]
    return node("Room", [{"type": "RoomTheme", "theme": theme}],
                children=shell(theme, c, column) + [node("Furniture", children=pieces)])
