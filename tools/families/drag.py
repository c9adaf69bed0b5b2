"""Content of the drag tasks: the tile bed (old broken tiles, new tiles, the bed's slots), worn and
new floor planks, a broken mirror with its tray of pieces, a brick wall with gaps, and the classify tray (pairs of items, a tray with two holders that opens and closes, the messy and tidy
states of the room).

Every drop slot sits on layer 9 with a box collider a carried piece's drop ray can reach.
Run through tools/make_content.py, or alone: python3 tools/families/drag.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import meshgen  # noqa: E402
from make_content import node, model, mat, write as write_json  # noqa: E402
from make_content import PROMPT_SCALE, task_prompt  # noqa: E402
from content.writer import write_png  # noqa: E402

SLOT_LAYER = 9

KINDS = [
    {"task": "Brick", "model": "BrickModel", "family": "tile", "surface": "floor", "half": 0.55,
     "levelType": "Default", "easy": False},
    {"task": "Board", "model": "BoardModel", "family": "boards", "surface": "floor", "half": 0.5,
     "levelType": "Default", "easy": False},
    {"task": "FixMirror", "model": "FixMirrorModel", "family": "mirror", "surface": "side", "half": 0.45,
     "levelType": "Choose", "easy": False},
    {"task": "Puzzle", "model": "PuzzleModel", "family": "wall", "surface": "side", "half": 0.5,
     "levelType": "Choose", "easy": False},
    {"task": "Classify", "model": "ClassifyModel", "family": "classify", "surface": "table", "half": 0.4,
     "levelType": "Choose", "easy": False},
]


# ---------------------------------------------------------------- shared pieces

def box(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def mesh_node(name, mesh, color, pos=(0, 0, 0), rot=None, scale=None, components=None, **kw):
    comps = [{"type": "MeshRenderer", "mesh": mesh, "materials": [mat(color)]}] + (components or [])
    return node(name, comps, pos=pos, rot=rot, scale=scale, **kw)


def prompt(text, term, pos, width=None, active=True, name="Canvas", rot=None, scale=PROMPT_SCALE):
    return task_prompt(text, term, pos, width=width, active=active, name=name, rot=rot, scale=scale)


def marker(size):
    """The glow under the piece whose turn it is."""
    glow = {"type": "MeshRenderer", "mesh": "primitive:quad", "materials": ["gen:transparent:#ffd23f99"]}
    return node("Effect", [glow], pos=(0, 0.045, 0), rot=(90, 0, 0), scale=(size[0] * 1.35, size[1] * 1.35, 1),
                active=False)


def smoke():
    return node("Smoke", [{"type": "ParticleEffect", "duration": 0.4, "loop": False, "startLifetime": 0.9,
                           "startSpeed": 0.7, "startSize": 0.16, "startColor": [0.85, 0.82, 0.76, 0.85],
                           "endAlpha": 0, "gravity": -0.15, "emissionRate": 0,
                           "bursts": [{"time": 0, "count": 24}], "shape": "Sphere", "shapeRadius": 0.1,
                           "stopAction": "Destroy"}], active=False)


# ---------------------------------------------------------------- tiles

TILE = 0.3          # edge of a tile, metres
TILE_GAP = 0.02
TILE_T = 0.03       # thickness
GRID = [(c, r) for r in range(2) for c in range(3)]
TILE_COLORS = {"Tile1": "#e9e2d0", "Tile2": "#7fa9c9"}
OLD_COLOR = "#b9ae98"


def tile_meshes():
    plate = meshgen.rounded_box((TILE - 0.01, TILE_T, TILE - 0.01), radius=0.006, steps=2)
    meshgen.write_obj("meshes/DragTile.obj", plate, "a floor tile")
    # The four shards of a broken tile: quarters with a crack between them.
    q = (TILE / 2 - 0.012)
    shard = meshgen.rounded_box((q, TILE_T * 0.9, q), radius=0.004, steps=1)
    meshgen.write_obj("meshes/DragTileShard.obj", shard, "a quarter of a broken tile")


def tile_xz(c, r):
    step = TILE + TILE_GAP
    return ((c - 1) * step, 0.1 + r * step)


def old_tile(i, c, r):
    x, z = tile_xz(c, r)
    q = TILE / 4
    shards = []
    names = ["polySurface36", "Shard2", "Shard3", "Shard4"]
    for k, (sx, sz) in enumerate([(-q, -q), (q, -q), (-q, q), (q, q)]):
        tilt = [(3, 0, -2), (-2, 0, 3), (2, 0, 2), (-3, 0, -1)][(k + i) % 4]
        shards.append(mesh_node(names[k], "meshes/DragTileShard.obj", OLD_COLOR if (k + i) % 3 else "#a89c84",
                                pos=(sx, TILE_T * 0.45, sz), rot=tilt,
                                components=[box((TILE / 2 - 0.012, TILE_T * 0.9, TILE / 2 - 0.012)),
                                            {"type": "Rigidbody", "mass": 15, "isKinematic": True}]))
    crack = mesh_node("Crack", "primitive:cube", "#5d5446", pos=(0, TILE_T * 0.5, 0), scale=(TILE * 0.9, 0.004, 0.012),
                      rot=(0, 35 + 20 * i, 0))
    return node("OldTile%d" % (i + 1), [
        {"type": "TileController", "brickParent": "../.."},
        box((TILE, TILE_T * 2.2, TILE), (0, TILE_T * 1.1, 0))], pos=(x, 0, z), children=shards + [crack])


def slot_name(i):
    return "Tile1" if (i + i // 3) % 2 == 0 else "Tile2"


def bed_slot(i, c, r):
    x, z = tile_xz(c, r)
    name = slot_name(i)
    laid = mesh_node("Laid", "meshes/DragTile.obj", TILE_COLORS[name], pos=(0, TILE_T / 2, 0), active=False)
    return node(name, [box((TILE, 0.02, TILE), (0, 0.01, 0))], pos=(x, 0, z), layer=SLOT_LAYER, children=[laid])


def new_tile(i, kind):
    # Two rows in front of the bed, on a pallet.
    x = -0.33 + (i % 3) * 0.33
    z = -0.4 - (i // 3) * 0.33
    return node("NewTile%d" % (i + 1), [
        {"type": "TileDragController", "brickParent": "../..", "brickType": kind},
        dict(box((TILE, TILE_T * 1.5, TILE), (0, TILE_T * 0.5, 0)), enabled=False)],
        pos=(x, 0.012, z), children=[
            mesh_node("Look", "meshes/DragTile.obj", TILE_COLORS[kind], pos=(0, TILE_T / 2, 0)),
            marker((TILE, TILE))])


def brick_task():
    kinds = [slot_name(i) for i in range(len(GRID))]
    olds = [old_tile(i, c, r) for i, (c, r) in enumerate(GRID)]
    news = [new_tile(i, k) for i, k in enumerate(kinds)]
    brick = {"type": "Brick", "playCamera": "CameraPoint", "cameraFieldOfView": 60, "tileTips": "TileTips",
             "smokeEffect": "Smoke", "dragTileParent": "NewTiles", "doneTile": "/BrickModel/Bed",
             "handOffset": [0.28, -0.12, 0], "isThereTool": True, "toolType": "Hammer",
             "levelInfo": {"levelType": "Default"}}
    return node("Brick", [brick, box((1.05, 0.12, 1.5), (0, 0.06, -0.17))], children=[
        prompt("Fix the floor tiles", "Task/Brick", (0, 0.55, 0.1)),
        node("DonePosition", pos=(0, 0.3, 0.2)),
        node("CameraPoint", pos=(0, 2.0, -1.9), rot=(50, 0, 0)),
        # What the knocked shards land on.
        node("Ground", [box((1.2, 0.02, 0.9), (0, -0.01, 0.26))]),
        node("OldTiles", children=olds),
        node("NewTiles", children=news),
        mesh_node("Pallet", "primitive:cube", "#a0764a", pos=(0, 0.006, -0.565), scale=(1.04, 0.012, 0.7)),
        prompt("Tap the broken tiles", "Task/BrickTips", (0, 0.12, 0.72), width=640, active=False, name="TileTips",
               rot=(50, 0, 0), scale=0.0016),
        smoke(),
    ])


def brick_model():
    """What stays in the room: the tile bed's frame and the bed itself, shown once knocking is done."""
    slots = [bed_slot(i, c, r) for i, (c, r) in enumerate(GRID)]
    frame = mesh_node("Frame", "primitive:cube", "#8a7a66", pos=(0, 0.004, 0.26), scale=(1.02, 0.008, 0.7))
    return node("BrickModel", children=[frame, node("Bed", active=False, children=slots)])


# ---------------------------------------------------------------- classify

PAIRS = [("Sock", "#e07a5f", (0.09, 0.03, 0.16)), ("Shoe", "#3d405b", (0.1, 0.07, 0.2)),
         ("Glove", "#81b29a", (0.1, 0.03, 0.15))]
# In front of the tray (nearer the camera): carried toward it, an item rises in the view plane.
ITEM_SPOTS = [(-0.24, -0.12, 25), (0.22, -0.28, -40), (-0.06, -0.3, 70), (0.1, -0.08, -15), (0.27, -0.1, 110),
              (-0.25, -0.32, -70)]


def item_meshes():
    sock = meshgen.merged(meshgen.rounded_box((0.08, 0.025, 0.12), radius=0.012, steps=2).moved((0, 0, 0.02)),
                          meshgen.rounded_box((0.08, 0.025, 0.07), radius=0.012, steps=2).moved((0.0, 0, -0.07)))
    meshgen.write_obj("meshes/ClassifySock.obj", sock, "a sock lying flat")
    shoe = meshgen.merged(meshgen.rounded_box((0.09, 0.035, 0.2), radius=0.015, steps=2),
                          meshgen.rounded_box((0.085, 0.05, 0.09), radius=0.02, steps=2).moved((0, 0.035, -0.05)))
    meshgen.write_obj("meshes/ClassifyShoe.obj", shoe, "a trainer")
    glove = meshgen.merged(meshgen.rounded_box((0.09, 0.022, 0.1), radius=0.01, steps=2),
                           *[meshgen.rounded_box((0.016, 0.018, 0.06), radius=0.007, steps=1)
                             .moved((-0.03 + k * 0.02, 0, 0.075)) for k in range(4)],
                           meshgen.rounded_box((0.018, 0.018, 0.05), radius=0.007, steps=1)
                           .moved((0.055, 0, 0.02), rot=(0, 40, 0)))
    meshgen.write_obj("meshes/ClassifyGlove.obj", glove, "a glove lying flat")
    tray = meshgen.merged(meshgen.rounded_box((0.56, 0.05, 0.02), radius=0.008, steps=2).moved((0, 0.03, 0.14)),
                          meshgen.rounded_box((0.56, 0.05, 0.02), radius=0.008, steps=2).moved((0, 0.03, -0.14)),
                          meshgen.rounded_box((0.02, 0.05, 0.3), radius=0.008, steps=2).moved((0.27, 0.03, 0)),
                          meshgen.rounded_box((0.02, 0.05, 0.3), radius=0.008, steps=2).moved((-0.27, 0.03, 0)),
                          meshgen.rounded_box((0.012, 0.04, 0.28), radius=0.005, steps=1).moved((0, 0.025, 0)))
    meshgen.write_obj("meshes/ClassifyTray.obj", tray, "the rim of a shallow tray with a divider; its floor is two flaps")


def item(pair_index, side):
    name, color, size = PAIRS[pair_index]
    spot = ITEM_SPOTS[pair_index * 2 + (0 if side == "Left" else 1)]
    mirror = -1 if side == "Left" else 1
    return node(name + side, [
        {"type": "ClassifyDargController", "id": name, "classifyType": side, "classifyParent": "../../..",
         "defaultRotate": [0, 10 * mirror, 0]},
        box((size[0] * 1.3, size[1] * 1.6, size[2] * 1.1))],
        pos=(spot[0], size[1] / 2 + 0.005, spot[1]), rot=(0, spot[2], 0), children=[
            mesh_node("Look", "meshes/Classify%s.obj" % name, color, scale=(mirror, 1, 1))])


def tray_animator():
    def lid(a, b):
        # The two halves of the floor swing down from their outer edges, and back.
        return [{"path": path, "property": "localEulerAngles",
                 "keys": [{"time": 0, "value": [0, 0, a * sign]}, {"time": 0.35, "value": [0, 0, b * sign]}]}
                for path, sign in (("FlapL", 1), ("FlapR", -1))]
    return {
        "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}],
        "defaultState": "Closed",
        "states": [
            {"name": "Closed", "loop": True, "length": 1, "clip": {"tracks": lid(0, 0)},
             "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open"}]}]},
            {"name": "Opening", "length": 0.35, "clip": {"tracks": lid(0, -80)},
             "transitions": [{"to": "Closing", "conditions": [{"parameter": "Close"}]}]},
            {"name": "Closing", "length": 0.35, "clip": {"tracks": lid(-80, 0)},
             "transitions": [{"to": "Closed", "exitTime": 1},
                             {"to": "Opening", "conditions": [{"parameter": "Open"}]}]},
        ]}


def classify_task():
    pairs = [node("Pair%d" % (p + 1), children=[item(p, "Left"), item(p, "Right")]) for p in range(len(PAIRS))]
    tray = node("Tray", [{"type": "Animator", "controller": "ClassifyTray"}], pos=(0, 0, 0.2), children=[
        mesh_node("Body", "meshes/ClassifyTray.obj", "#c9a227"),
        node("Left", pos=(-0.13, 0.035, 0)),
        node("Right", pos=(0.13, 0.035, 0)),
        # The floor: two flaps hinged at the outer rims, one colour per holder; they open for a full pair.
        node("FlapL", pos=(-0.27, 0.005, 0), children=[
            mesh_node("Board", "primitive:cube", "#8ecae6", pos=(0.135, 0, 0), scale=(0.27, 0.01, 0.28))]),
        node("FlapR", pos=(0.27, 0.005, 0), children=[
            mesh_node("Board", "primitive:cube", "#f4a6b8", pos=(-0.135, 0, 0), scale=(0.27, 0.01, 0.28))]),
        node("DropArea", [box((0.66, 0.01, 0.44), (0, 0.005, 0))], layer=SLOT_LAYER),
    ])
    cam = node("CameraPoint", [{"type": "VirtualCamera", "priority": 20, "lens": {"fieldOfView": 60}}],
               pos=(0, 1.05, -0.95), rot=(50, 0, 0), active=False)
    classify = {"type": "Classify", "playCamera": "CameraPoint", "cameraFieldOfView": 60, "list": "List",
                "leftClassify": "Tray/Left", "rightClassify": "Tray/Right", "trayAnim": "Tray",
                "tidyModels": "/ClassifyModel/Tidy", "messyModels": "/ClassifyModel/Messy",
                "doneEffect": "PairEffect", "levelInfo": {"levelType": "Choose"}}
    effect = node("PairEffect", [{"type": "ParticleEffect", "duration": 0.3, "loop": False, "startLifetime": 0.8,
                                  "startSpeed": 1.2, "startSize": 0.05, "startColor": [1, 0.9, 0.4, 1],
                                  "endAlpha": 0, "gravity": 0.4, "emissionRate": 0,
                                  "bursts": [{"time": 0, "count": 30}], "shape": "Sphere", "shapeRadius": 0.08,
                                  "playOnAwake": False}], pos=(0, 0.08, 0.2))
    return node("Classify", [classify, box((0.72, 0.2, 0.8), (0, 0.1, -0.02))], children=[
        prompt("Sort the pairs", "Task/Classify", (0, 0.5, 0.1)),
        node("DonePosition", pos=(0, 0.25, 0)),
        cam,
        node("List", children=pairs),
        tray,
        effect,
    ])


def classify_model():
    messy = [mesh_node("Heap%d" % k, "meshes/Classify%s.obj" % n, c, pos=(x, 0.02, z), rot=(0, yaw, 0))
             for k, ((n, c, _), x, z, yaw) in enumerate([(PAIRS[0], 0.7, 0.3, 30), (PAIRS[1], 0.75, -0.1, -20),
                                                        (PAIRS[2], 0.6, 0.05, 80)])]
    tidy_box = mesh_node("Box", "primitive:cube", "#c9a227", pos=(0.68, 0.07, 0.1), scale=(0.3, 0.14, 0.22))
    tidy = [tidy_box] + [mesh_node("Top%d" % k, "meshes/Classify%s.obj" % n, c, pos=(0.6 + k * 0.08, 0.15, 0.1),
                                   rot=(0, 90, 0), scale=0.6) for k, (n, c, _) in enumerate(PAIRS)]
    return node("ClassifyModel", children=[node("Messy", children=messy), node("Tidy", active=False, children=tidy)])


# ---------------------------------------------------------------- floor boards

PLANK = (0.17, 0.035, 0.8)      # width, thickness, length (length runs away from the camera)
PLANK_X = [-0.19, 0.0, 0.19]
WORN_COLOR = "#7b5b3e"
NEW_COLOR = "#c99a62"


def plank_meshes():
    w, t, l = PLANK
    base = meshgen.rounded_box((w - 0.008, t, l), radius=0.006, steps=2, center=(0, t / 2, 0))
    meshgen.write_obj("meshes/BoardPlank.obj", base, "a floor plank")
    worn = base.with_positions(lambda p, uv: (p[0] * (1.0 + 0.6 * math.sin(p[2] * 9) * 0.15), p[1] * 0.12, p[2]))
    meshgen.write_blend("meshes/BoardWorn.json", base, [("Worn", worn)],
                        "a worn plank; its shape rubs it down to a thin, ragged strip")


def board_task():
    worn = [node("Worn%d" % (i + 1), [{"type": "SkinnedMeshRenderer", "mesh": "meshes/BoardWorn.json",
                                       "materials": [mat(WORN_COLOR)],
                                       "blendShapeWeights": [[0, 12, 30][i]]}],
                 pos=(x, 0, 0.1), children=[node("Pos", pos=(0, PLANK[1], -PLANK[2] / 2 + 0.08))])
            for i, x in enumerate(PLANK_X)]
    news = [node("Board%d" % (i + 1), [
        {"type": "BoardDragController", "boardParent": "../..", "directionType": "Forward"},
        dict(box((PLANK[0], PLANK[1] * 1.6, PLANK[2]), (0, PLANK[1] / 2, 0)), enabled=False)],
        pos=(0.45, 0.012 + i * PLANK[1], 0.1 - i * 0.02), children=[
            mesh_node("Look", "meshes/BoardPlank.obj", NEW_COLOR), marker((PLANK[0], PLANK[2]))])
        for i in range(len(PLANK_X))]
    board = {"type": "Board", "playCamera": "CameraPoint", "cameraFieldOfView": 60, "wornModels": "Worn",
             "dragBoardParent": "NewBoards", "doneBoard": "/BoardModel/Slots", "offset": [-0.12, 0.1, 0.04],
             "direction": 1, "isThereTool": True, "toolType": "Rag", "levelInfo": {"levelType": "Default"}}
    return node("Board", [board, box((1.05, 0.12, 0.95), (0.2, 0.06, 0.1)),
                          {"type": "AudioSource", "clip": "BoardRub", "loop": True, "playOnAwake": False,
                           "volume": 0.7},
                          {"type": "EffectSource"}], children=[
        prompt("Replace the worn boards", "Task/Board", (0.1, 0.55, 0.1), width=620),
        node("DonePosition", pos=(0, 0.3, 0.1)),
        node("CameraPoint", pos=(0.1, 1.7, -1.25), rot=(52, 0, 0)),
        node("Worn", children=worn),
        node("NewBoards", children=news),
    ])


def board_model():
    """The slots the new boards go to, in the worn boards' places; they stay in the room."""
    slots = [node("Board%d" % (i + 1), [box((PLANK[0], 0.02, PLANK[2]), (0, 0.01, 0))], pos=(x, 0, 0.1),
                  layer=SLOT_LAYER, children=[mesh_node("Laid", "meshes/BoardPlank.obj", NEW_COLOR, active=False)])
             for i, x in enumerate(PLANK_X)]
    under = mesh_node("Subfloor", "primitive:cube", "#4b3a2a", pos=(0, 0.002, 0.1), scale=(0.6, 0.004, 0.84))
    return node("BoardModel", children=[under, node("Slots", active=False, children=slots)])


# ---------------------------------------------------------------- the mirror

MIRROR = (0.62, 0.84)   # glass width and height
SHARDS = [("ShardA", (-0.155, 0.21)), ("ShardB", (0.155, 0.21)), ("ShardC", (-0.155, -0.21)),
          ("ShardD", (0.155, -0.21))]
GLASS = "#e3f3fa"
GLASS_TEXTURE = "textures/MirrorGlass.png"
GLASS_MATERIAL = "materials/MirrorGlass.json"
FRAME_BAR = 0.045
# The two cracks across the whole glass, from where they meet out to the rim; each piece is the
# glass between two of them, so the pieces fit each other and the mended mirror is whole.
CRACK_MEET = (0.012, -0.018)
CRACKS = {
    "up": [(-0.012, 0.08), (0.016, 0.17), (-0.008, 0.26), (0.01, 0.34), (-0.004, 0.42)],
    "down": [(-0.016, -0.1), (0.01, -0.19), (-0.012, -0.29), (0.006, -0.42)],
    "left": [(-0.07, 0.014), (-0.15, -0.024), (-0.23, 0.01), (-0.31, -0.01)],
    "right": [(0.09, -0.046), (0.17, -0.006), (0.25, -0.034), (0.31, -0.014)],
}


def glass_texture():
    """Silvered glass, self-lit so a pane on a shaded wall still reads as a mirror: a cool tint
    from the room's light at the top to a deeper blue below, a broad soft sheen and two crisp
    glints on the diagonal, and a bevel of light along the rim."""
    size = 256
    top, low = (222, 238, 247), (160, 192, 214)

    def band(d, at, width):
        return max(0.0, 1 - ((d - at) / width) ** 2)

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        side = (abs(u - 0.5) * 2) ** 2
        c = [(a + (b - a) * v) * (1 - 0.07 * side) for a, b in zip(top, low)]
        d = u + v
        shine = band(d, 0.55, 0.2) * 0.3 + band(d, 0.78, 0.035) * 0.6 + band(d, 0.88, 0.018) * 0.45 \
            + band(d, 1.42, 0.025) * 0.3
        rim = min(u, v, 1 - u, 1 - v)
        if rim < 0.012:
            shine += 0.55
        elif rim < 0.028:
            c = [ch * 0.9 for ch in c]
        k = min(1.0, shine)
        return tuple(int(round(ch + (255 - ch) * k)) for ch in c) + (255,)
    write_png(GLASS_TEXTURE, size, pixel)


def shard_outline(sx, sy):
    """A quarter of the glass in mirror coordinates: between the crack toward its side, its outer
    corner and the crack toward its top or bottom."""
    across = [CRACK_MEET] + CRACKS["right" if sx > 0 else "left"]
    upright = CRACKS["up" if sy > 0 else "down"]
    return across + [(sx * MIRROR[0] / 2, sy * MIRROR[1] / 2)] + upright[::-1]


def mirror_meshes():
    for name, (x, y) in SHARDS:
        outline = shard_outline(1 if x > 0 else -1, 1 if y > 0 else -1)
        # A hair smaller than its share, so neighbours do not overlap where the cracks meet.
        local = [((px - x) * 0.999, (py - y) * 0.999) for px, py in outline]
        shard = meshgen.extrude(local, 0.012)
        # Texture coordinates from the whole glass, so the sheen runs on across the cracks.
        shard.uvs = [((px + x) / MIRROR[0] + 0.5, (py + y) / MIRROR[1] + 0.5) for px, py, _ in shard.positions]
        meshgen.write_obj("meshes/Mirror%s.obj" % name, shard, "a piece of the broken mirror")
    bar, w, h = FRAME_BAR, MIRROR[0], MIRROR[1]
    frame = meshgen.merged(
        meshgen.rounded_box((w + 2 * bar, bar, 0.04), radius=0.012, steps=2).moved((0, h / 2 + bar / 2, 0)),
        meshgen.rounded_box((w + 2 * bar, bar, 0.04), radius=0.012, steps=2).moved((0, -h / 2 - bar / 2, 0)),
        meshgen.rounded_box((bar, h, 0.04), radius=0.012, steps=2).moved((w / 2 + bar / 2, 0, 0)),
        meshgen.rounded_box((bar, h, 0.04), radius=0.012, steps=2).moved((-w / 2 - bar / 2, 0, 0)))
    meshgen.write_obj("meshes/MirrorFrame.obj", frame, "the mirror's frame")


def glass_material():
    write_json(GLASS_MATERIAL, {"color": "#ffffff", "look": "Unlit", "textures": {"_MainTex": GLASS_TEXTURE}})
    return GLASS_MATERIAL


def mirror_task():
    pieces = []
    for k, (name, (x, y)) in enumerate(SHARDS):
        # Turned a quarter about Y so that minus its right axis points into the wall: its drop ray.
        look = mesh_node("Look", "meshes/Mirror%s.obj" % name, GLASS, rot=(0, -90, 0))
        look["components"][0]["materials"] = [glass_material()]
        pieces.append(node(name, [{"type": "MirrorDragController", "mirrorParent": "../.."},
                                  box((0.03, MIRROR[1] / 2, MIRROR[0] / 2))],
                           pos=(-0.225 + k * 0.15, 0.1, 0), rot=(0, 90, 0), scale=0.42, children=[look]))
    tray = node("Tray", pos=(0, -1.3, -0.32), active=False, children=[
        # Child 0, the stand itself: a shelf with a back the pieces lean on.
        node("Stand", children=[
            mesh_node("Board", "primitive:cube", "#8a6240", pos=(0, 0, 0), scale=(0.6, 0.03, 0.22)),
            mesh_node("Back", "primitive:cube", "#8a6240", pos=(0, 0.12, 0.09), scale=(0.6, 0.24, 0.02))])] + pieces)
    # Close to the wall, so nothing standing in the room comes between; a wider lens for tall screens.
    mirror = {"type": "FixMirror", "playCamera": "CameraPoint", "cameraFieldOfView": 75,
              "fixMirror": "/FixMirrorModel/Frame/Places", "dragMirrorParent": "Tray", "trayInY": -0.8,
              "trayOutY": -1.3, "levelInfo": {"levelType": "Choose"}}
    return node("FixMirror", [mirror, box((0.8, 1.0, 0.12), (0, 0.1, -0.06))], children=[
        prompt("Mend the mirror", "Task/FixMirror", (0, 0.7, -0.15)),
        node("DonePosition", pos=(0, 0.1, -0.25)),
        node("CameraPoint", pos=(0, -0.22, -1.25), rot=(0, 0, 0)),
        tray,
    ])


def mirror_model():
    glass_texture()
    places = []
    for name, (x, y) in SHARDS:
        glass = mesh_node("Glass", "meshes/Mirror%s.obj" % name, GLASS, active=False)
        glass["components"][0]["materials"] = [glass_material()]
        places.append(node(name, [box((MIRROR[0] / 2, MIRROR[1] / 2, 0.06), (0, 0, 0))], pos=(x, y + 0.1, -0.04),
                           layer=SLOT_LAYER, children=[glass]))
    # Bare hardboard where the glass is missing, with a faint outline of each piece to come.
    backing = mesh_node("Backing", "primitive:cube", "#40464f", pos=(0, 0.1, -0.008), scale=(MIRROR[0], MIRROR[1], 0.012))
    backing["components"][0]["materials"] = ["materials/MirrorBacking.json"]
    write_json("materials/MirrorBacking.json", {"color": "#ffffff", "look": "Lit",
                                                "textures": {"_MainTex": "gen:noise:#a78a6a:#8f7355:24:5"}})
    frame = node("Frame", children=[
        mesh_node("Wood", "meshes/MirrorFrame.obj", "#b8864e", pos=(0, 0.1, -0.02)), backing,
        node("Places", children=places)])
    return node("FixMirrorModel", children=[frame])


# ---------------------------------------------------------------- the wall puzzle

BRICK = (0.24, 0.1, 0.1)
WALL_ROWS = 6
WALL_COLS = 3
GAPS = [(1, 1), (2, 3), (0, 4)]   # (column, row) left empty
BRICK_COLORS = ["#b5533c", "#a84a35", "#c0634a", "#9c4431"]


def brick_meshes():
    b = meshgen.rounded_box((BRICK[0] - 0.012, BRICK[1] - 0.012, BRICK[2]), radius=0.01, steps=2)
    meshgen.write_obj("meshes/PuzzleBrick.obj", b, "a brick")


def brick_xy(c, r):
    off = BRICK[0] / 2 if r % 2 else 0
    return ((c - (WALL_COLS - 1) / 2) * BRICK[0] + off - BRICK[0] / 4, (r - (WALL_ROWS - 1) / 2) * BRICK[1])


def puzzle_task():
    bricks = [node("Brick%d" % (i + 1), [{"type": "BrickDragController", "brickParent": "../..",
                                          "directionType": "Forward"},
                                         box((BRICK[0], BRICK[1], BRICK[2]))],
                   pos=(0, -0.5, -0.3), active=False, children=[
                       mesh_node("Look", "meshes/PuzzleBrick.obj", BRICK_COLORS[i % 4])])
              for i in range(len(GAPS))]
    puzzle = {"type": "Puzzle", "playCamera": "CameraPoint", "cameraFieldOfView": 75,
              "fixWall": "/PuzzleModel/Wall/Gaps", "dragBrickParent": "Bricks", "levelInfo": {"levelType": "Choose"}}
    return node("Puzzle", [puzzle, box((1.1, 0.75, 0.14), (0, 0, -0.07))], children=[
        prompt("Fill the wall", "Task/Puzzle", (0, 0.55, -0.15)),
        node("DonePosition", pos=(0, 0, -0.25)),
        node("CameraPoint", pos=(0, -0.12, -1.25), rot=(0, 0, 0)),
        mesh_node("Shelf", "primitive:cube", "#8a6240", pos=(0, -0.56, -0.3), scale=(0.34, 0.02, 0.16)),
        node("Bricks", children=bricks),
    ])


def puzzle_model():
    solid, gaps = [], []
    for r in range(WALL_ROWS):
        for c in range(WALL_COLS):
            x, y = brick_xy(c, r)
            color = BRICK_COLORS[(c * 3 + r) % 4]
            if (c, r) in GAPS:
                gaps.append(node("Gap%d" % (len(gaps) + 1), [box((BRICK[0] - 0.01, BRICK[1] - 0.01, BRICK[2]))],
                                 pos=(x, y, -BRICK[2] / 2), layer=SLOT_LAYER, children=[
                                     mesh_node("Brick", "meshes/PuzzleBrick.obj", color, active=False)]))
            else:
                solid.append(mesh_node("B%d_%d" % (c, r), "meshes/PuzzleBrick.obj", color, pos=(x, y, -BRICK[2] / 2)))
    mortar = mesh_node("Mortar", "primitive:cube", "#d8cfc0", pos=(BRICK[0] / 4 - BRICK[0] / 4, 0, -0.02),
                       scale=(WALL_COLS * BRICK[0] + BRICK[0] / 2, WALL_ROWS * BRICK[1], 0.03))
    return node("PuzzleModel", children=[node("Wall", children=[mortar, node("Bricks", children=solid),
                                                                 node("Gaps", children=gaps)])])


# ---------------------------------------------------------------- out

def write():
    tile_meshes()
    plank_meshes()
    mirror_meshes()
    brick_meshes()
    write_json("prefabs/Board.json", board_task())
    write_json("prefabs/BoardModel.json", board_model())
    write_json("prefabs/FixMirror.json", mirror_task())
    write_json("prefabs/FixMirrorModel.json", mirror_model())
    write_json("prefabs/Puzzle.json", puzzle_task())
    write_json("prefabs/PuzzleModel.json", puzzle_model())
    item_meshes()
    write_json("animators/ClassifyTray.json", tray_animator())
    write_json("prefabs/Brick.json", brick_task())
    write_json("prefabs/BrickModel.json", brick_model())
    write_json("prefabs/Classify.json", classify_task())
    write_json("prefabs/ClassifyModel.json", classify_model())


if __name__ == "__main__":
    write()
    print("wrote the drag tasks' prefabs, meshes and the tray animator")
