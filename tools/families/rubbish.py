"""Rubbish, pests and the cabinet: the prefabs of the garbage sweep (Garbage), the garbage with pests
(Garbage2) and the cabinet (Cabinet, CabinetModel), with their meshes and materials.

Task frames: the origin sits on the task's surface and the front faces local -Z (toward the room
camera). The rubbish tasks lie on the floor; the cabinet stands on the floor against the back wall,
local +Z pointing into the wall.

    python3 tools/families/rubbish.py     # writes this family alone; make_content.py calls write()
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from make_content import mat, model, node  # noqa: E402
from make_content import task_prompt  # noqa: E402
from make_content import write as write_json  # noqa: E402
from meshgen import cylinder, lathe, merged, rounded_box, sheet, sphere, write_obj  # noqa: E402

KINDS = [
    {"task": "Garbage", "model": None, "family": "garbage", "surface": "floor", "half": 0.75,
     "levelType": "Default", "easy": True},
    {"task": "Garbage2", "model": None, "family": "garbage", "surface": "floor", "half": 0.75,
     "levelType": "Default", "easy": False},
    {"task": "Cabinet", "model": "CabinetModel", "family": "cabinet", "surface": "back", "half": 0.5,
     "levelType": "Default", "easy": True},
]

BIN_GREEN = "#3f8f5a"
BIN_DARK = "#2e6b43"
PAPER = "#efe9dc"
WOOD = "#b07a4f"
WOOD_DARK = "#8a5a36"
ROACH = "#5a2e17"
ROACH_DARK = "#2f170b"


# ---------------------------------------------------------------- shared bits

def prompt(term, text, pos):
    return task_prompt(text, term, pos)


def mesh_node(name, mesh_file, color=None, material=None, pos=None, rot=None, scale=None, extra=None, **kw):
    comps = [{"type": "MeshRenderer", "mesh": "meshes/%s" % mesh_file, "materials": [material or mat(color)]}]
    return node(name, comps + (extra or []), pos=pos, rot=rot, scale=scale, **kw)


def box(center, size, trigger=False, enabled=True):
    c = {"type": "BoxCollider", "center": list(center), "size": list(size)}
    if trigger:
        c["isTrigger"] = True
    if not enabled:
        c["enabled"] = False
    return c


# ---------------------------------------------------------------- meshes

def crumpled_ball(seed, radius):
    """A paper ball: a sphere pushed in and out at random, so it reads as crumpled."""
    rnd = random.Random(seed)
    bumps = [(rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-0.22, 0.18))
             for _ in range(14)]

    def push(p, uv):
        length = math.sqrt(p[0] ** 2 + p[1] ** 2 + p[2] ** 2) or 1
        d = (p[0] / length, p[1] / length, p[2] / length)
        k = 1.0
        for bx, by, bz, amount in bumps:
            bl = math.sqrt(bx * bx + by * by + bz * bz) or 1
            dot = (d[0] * bx + d[1] * by + d[2] * bz) / bl
            k += amount * max(0.0, dot) ** 6
        return (p[0] * k, p[1] * k * 0.85, p[2] * k)

    return sphere(radius, 14, 8).with_positions(push)


def banana_peel():
    """Three floppy yellow strips splayed from a stalk."""
    parts = [cylinder(0.012, 0.04, 8).moved((0, 0.0, 0))]
    for i in range(3):
        strip = rounded_box((0.045, 0.012, 0.15), 0.005, 1).with_positions(
            lambda p, uv: (p[0], p[1] + 0.5 * (p[2] + 0.075) ** 2 * 4, p[2]))
        parts.append(strip.moved((0, 0.01, 0.07), (0, i * 120 + 20, 0)))
    return merged(*parts)


def soda_can():
    return lathe([(0.0, 0.0), (0.026, 0.0), (0.033, 0.01), (0.033, 0.11), (0.026, 0.123), (0.024, 0.125),
                  (0.0, 0.125)], 18)


def bottle():
    return lathe([(0.0, 0.0), (0.034, 0.0), (0.036, 0.01), (0.036, 0.15), (0.03, 0.18), (0.014, 0.2),
                  (0.014, 0.23), (0.0, 0.23)], 18)


def carton():
    body = rounded_box((0.08, 0.16, 0.08), 0.006, 1, center=(0, 0.08, 0))
    top = rounded_box((0.08, 0.035, 0.012), 0.004, 1, center=(0, 0.175, 0))
    return merged(body, top)


def bin_body():
    """The bin's tub, open at the top, a little wider there, with a rolled rim."""
    outer = lathe([(0.0, 0.0), (0.17, 0.0), (0.2, 0.44), (0.215, 0.45), (0.215, 0.47)], 28)
    return outer


def bin_lid():
    """A domed lid whose hinge is its -X edge: the node sits there and the lid lies along +X."""
    dome = lathe([(0.225, 0.0), (0.225, 0.02), (0.18, 0.05), (0.0, 0.065)], 28).moved((0.225, 0, 0))
    knob = rounded_box((0.08, 0.03, 0.03), 0.01, 2, center=(0.225, 0.075, 0))
    return merged(dome, knob)


def newspaper():
    """A folded newspaper tented over what hides below it."""
    return sheet(0.42, 0.3, 12, 10, facing=(0, 0, -1)).with_positions(
        lambda p, uv: (p[0], 0.06 * math.cos((uv[0] - 0.5) * math.pi) + 0.005, p[1]))


def newspaper_under():
    return sheet(0.42, 0.3, 12, 10, facing=(0, 0, 1)).with_positions(
        lambda p, uv: (p[0], 0.06 * math.cos((uv[0] - 0.5) * math.pi), p[1]))


def pizza_disc():
    crust = lathe([(0.0, 0.0), (0.17, 0.0), (0.175, 0.012), (0.165, 0.022), (0.15, 0.018), (0.0, 0.018)], 28)
    return crust


def cockroach():
    """A roach about 9 cm long facing +Z: a glossy oval body, a head, six bent legs and long feelers."""
    body = sphere(0.03, 16, 8, squash=(0.85, 0.45, 1.5)).moved((0, 0.016, 0))
    head = sphere(0.014, 12, 6, squash=(1.1, 0.8, 0.9)).moved((0, 0.014, 0.05))
    parts = [body, head]
    for side in (-1, 1):
        for k, (z, splay) in enumerate(((0.028, -40), (0.0, 0), (-0.028, 40))):
            upper = cylinder(0.0028, 0.032, 6).moved((0, 0, 0), (0, 0, -side * 65))
            lower = cylinder(0.0024, 0.03, 6).moved((side * 0.029, 0.0135, 0), (0, 0, side * 150))
            leg = merged(upper, lower).moved((side * 0.018, 0.014, z), (0, splay * side, 0))
            parts.append(leg)
        feeler = cylinder(0.0015, 0.075, 5).moved((side * 0.006, 0.018, 0.06), (70, -side * 25, 0))
        parts.append(feeler)
    return merged(*parts)


def cabinet_body(w, h, d, t):
    """An open-fronted cupboard of boards: origin at the front bottom edge, depth along +Z."""
    parts = [
        rounded_box((w, t, d), 0.006, 1, center=(0, t / 2 + 0.05, d / 2)),              # bottom
        rounded_box((w + 0.02, t, d + 0.02), 0.008, 1, center=(0, h - t / 2, d / 2)),  # top
        rounded_box((t, h - 0.05, d), 0.006, 1, center=(-w / 2 + t / 2, (h + 0.05) / 2, d / 2)),
        rounded_box((t, h - 0.05, d), 0.006, 1, center=(w / 2 - t / 2, (h + 0.05) / 2, d / 2)),
        rounded_box((w, h - 0.05, t), 0.004, 1, center=(0, (h + 0.05) / 2, d - t / 2)),  # back
        rounded_box((w - 2 * t, t, d - t), 0.004, 1, center=(0, h * 0.52, (d - t) / 2)),  # shelf
        rounded_box((w - 0.04, 0.05, 0.02), 0.004, 1, center=(0, 0.025, 0.02)),          # plinth
    ]
    return merged(*parts)


def cabinet_door(w, h, t):
    """A panelled door hinged at its node (its left edge), lying along +X."""
    panel = rounded_box((w, h, t), 0.008, 2, center=(w / 2, h / 2, 0))
    inset = rounded_box((w - 0.08, h - 0.1, 0.006), 0.004, 1, center=(w / 2, h / 2, -t / 2 - 0.002))
    knob = sphere(0.018, 10, 6).moved((w - 0.05, h / 2, -t / 2 - 0.015))
    return merged(panel, inset, knob)


def book(w, h, d):
    return rounded_box((w, h, d), 0.004, 1, center=(0, h / 2, 0))


def write_meshes():
    for i in range(3):
        write_obj("meshes/PaperBall%d.obj" % (i + 1), crumpled_ball(70 + i, 0.06 + 0.01 * i),
                  "a crumpled paper ball")
    write_obj("meshes/BananaPeel.obj", banana_peel(), "a banana peel")
    write_obj("meshes/SodaCan.obj", soda_can(), "a soda can")
    write_obj("meshes/Bottle.obj", bottle(), "a plastic bottle")
    write_obj("meshes/Carton.obj", carton(), "a milk carton")
    write_obj("meshes/BinBody.obj", bin_body(), "a rubbish bin's tub")
    write_obj("meshes/BinLid.obj", bin_lid(), "a rubbish bin's lid, hinged at its -X edge")
    write_obj("meshes/Newspaper.obj", newspaper(), "a folded newspaper, top")
    write_obj("meshes/NewspaperUnder.obj", newspaper_under(), "a folded newspaper, underside")
    write_obj("meshes/PizzaBase.obj", pizza_disc(), "a pizza base with its crust")
    write_obj("meshes/Cockroach.obj", cockroach(), "a cockroach facing +Z")
    write_obj("meshes/CabinetBody.obj", cabinet_body(0.8, 1.05, 0.4, 0.025), "a cupboard, open at the front")
    write_obj("meshes/CabinetDoor.obj", cabinet_door(0.39, 0.94, 0.022), "a cupboard door hinged at its left")
    write_obj("meshes/Book.obj", book(0.04, 0.26, 0.19), "a book")


def write_materials():
    write_json("materials/Newspaper.json", {"color": "#ffffff", "look": "Lit",
                                       "textures": {"_MainTex": "gen:stripes:#f4f1e8:#7d7970:16:h"}})
    write_json("materials/PizzaTop.json", {"color": "#ffffff", "look": "Lit",
                                      "textures": {"_MainTex": "gen:noise:#f3c14a:#d9542b:10:7"}})


# ---------------------------------------------------------------- the rubbish tasks

# Pieces on the floor: (name, mesh, colour, (x, z), yaw, model offset, model turn, collider size).
PIECES = [
    ("PaperBall1", "PaperBall1.obj", PAPER, (-0.42, -0.32), 0, (0, 0.05, 0), None, (0.14, 0.12, 0.14)),
    ("SodaCan", "SodaCan.obj", "#d8342c", (-0.05, -0.45), 35, (0, 0.033, -0.062), (90, 0, 0), (0.09, 0.08, 0.15)),
    ("BananaPeel", "BananaPeel.obj", "#f2c53d", (0.28, -0.3), 20, (0, 0, 0), None, (0.2, 0.07, 0.2)),
    ("Bottle", "Bottle.obj", "#8fd0e8", (-0.3, 0.12), -60, (0, 0.036, -0.115), (90, 0, 0), (0.1, 0.09, 0.25)),
    ("PaperBall2", "PaperBall2.obj", "#f6f0b6", (0.05, 0.05), 0, (0, 0.06, 0), None, (0.16, 0.13, 0.16)),
    ("Carton", "Carton.obj", "#f7f7f7", (-0.55, -0.02), 70, (0, 0.04, -0.08), (90, 0, 0), (0.1, 0.1, 0.2)),
    ("PaperBall3", "PaperBall3.obj", "#dfe8f1", (0.18, 0.28), 0, (0, 0.07, 0), None, (0.18, 0.14, 0.18)),
]


# Rubbish is drawn larger than life, so that it reads from the camera and is easy to tap.
PIECE_SCALE = 1.35


def piece(name, mesh, color, at, yaw, offset, turn, size):
    """One tappable piece on the floor: its collider off until the intro ends, and a trigger so that
    nothing falling bumps into it."""
    return node(name, [box((0, size[1] / 2, 0), size, trigger=True, enabled=False)],
                pos=(at[0], 0, at[1]), rot=(0, yaw, 0), scale=PIECE_SCALE, tag="Garbage",
                children=[mesh_node("Model", mesh, color, pos=offset, rot=turn)])


def refuse_bin():
    """The bin at the back right: tub, lid hinged on its left edge, and where the flights end."""
    return node("Bin", pos=(0.5, 0, 0.32), children=[
        mesh_node("Tub", "BinBody.obj", BIN_GREEN),
        model("Band", "cylinder", BIN_DARK, pos=(0, 0.3, 0), scale=(0.39, 0.02, 0.39)),
        mesh_node("Lid", "BinLid.obj", BIN_DARK, pos=(-0.225, 0.47, 0)),
        node("RefusePos", pos=(0, 0.42, 0)),
    ])


def rubbish_task(name, term, text, pieces, extra_fields=None, extra_children=None):
    fields = {"type": name, "playCamera": "CameraPoint", "cameraFieldOfView": 60, "refuseBin": "Bin/Lid",
              "refusePos": "Bin/RefusePos", "allGarbage": "Garbage", "offset": [0, -0.06, 0.08]}
    fields.update(extra_fields or {})
    return node(name, [fields, box((0, 0.25, 0), (1.5, 0.5, 1.1))], children=[
        prompt(term, text, (0, 0.85, -0.3)),
        node("DonePosition", pos=(0, 0.3, -0.1)),
        # Looks down on the floor from the front, the bin at the top right of the screen.
        node("CameraPoint", pos=(0.05, 2.05, -1.45), rot=(56, 0, 0)),
        refuse_bin(),
        node("Garbage", children=pieces),
    ] + (extra_children or []))


def pizza():
    """The pizza: child 0 the base, then loose toppings that drop when the base slides away."""
    toppings = []
    rnd = random.Random(11)
    spots = [(0.07, 0.05), (-0.08, 0.06), (0.0, -0.09), (-0.06, -0.04), (0.09, -0.06), (0.02, 0.1)]
    for i, (x, z) in enumerate(spots):
        kind = i % 3
        color, size = [("#b3261e", (0.05, 0.012, 0.05)), ("#2d2a26", (0.026, 0.02, 0.026)),
                       ("#e8dcc4", (0.04, 0.012, 0.03))][kind]
        mesh = "cylinder" if kind != 2 else "sphere"
        toppings.append(node("Topping%d" % (i + 1), [
            {"type": "Rigidbody", "mass": 0.05, "isKinematic": True},
            box((0, 0, 0), (size[0], max(size[1], 0.02), size[2]))],
            pos=(x, 0.03, z), rot=(0, rnd.uniform(0, 360), 0), children=[
                model("Model", mesh, color, scale=(size[0], size[1] / (2 if mesh == "cylinder" else 1), size[2]))]))
    base = node("Base", pos=(0, 0, 0), children=[
        mesh_node("Crust", "PizzaBase.obj", "#d9a45b"),
        model("Sauce", "cylinder", "", pos=(0, 0.019, 0), scale=(0.3, 0.002, 0.3), material="PizzaTop"),
    ])
    return node("Pizza", [box((0, 0.03, 0), (0.38, 0.07, 0.38), trigger=True, enabled=False)],
                pos=(-0.3, 0.0, -0.28), rot=(0, 15, 0), tag="Garbage", children=[base] + toppings)


def cockroaches():
    """Three roaches under the newspaper, each with a way out across the floor toward the player."""
    roaches = []
    starts = [(-0.08, 0.0, 0.02), (0.06, 0.0, -0.03), (0.0, 0.0, 0.07)]
    ends = [[(-0.25, 0, -0.25), (-0.55, 0, -0.55), (-0.9, 0, -0.7)],
            [(0.25, 0, -0.2), (0.5, 0, -0.55), (0.85, 0, -0.8)],
            [(-0.05, 0, -0.3), (0.15, 0, -0.7), (0.05, 0, -1.1)]]
    for i, (start, path) in enumerate(zip(starts, ends)):
        yaw = math.degrees(math.atan2(path[0][0] - start[0], path[0][2] - start[2]))
        roaches.append(node("Cockroach%d" % (i + 1), [{"type": "CockroachController",
                                                        "movePos": [list(start)] + [list(p) for p in path]}],
                            pos=start, rot=(0, round(yaw, 1), 0), scale=1.25, children=[
                                mesh_node("Body", "Cockroach.obj", ROACH),
                                model("Shell", "sphere", ROACH_DARK, pos=(0, 0.024, -0.005),
                                      scale=(0.04, 0.012, 0.075))]))
    return node("Cockroaches", children=roaches)


def newspaper_piece():
    return node("Newspaper", [box((0, 0.04, 0), (0.44, 0.09, 0.32), trigger=True, enabled=False)],
                pos=(0.12, 0.0, -0.02), rot=(0, -12, 0), tag="Garbage", children=[
                    mesh_node("Top", "Newspaper.obj", material="Newspaper"),
                    mesh_node("Under", "NewspaperUnder.obj", "#c9c4b8"),
                    cockroaches()])


def garbage():
    return rubbish_task("Garbage", "Task/Garbage", "Sweep up the rubbish", [piece(*p) for p in PIECES])


def garbage2():
    others = [piece(*p) for p in PIECES if p[0] in ("SodaCan", "PaperBall2", "BananaPeel", "PaperBall3")]
    # Clear of the pizza and the newspaper.
    moved = {"SodaCan": (-0.5, 0, 0.12), "PaperBall2": (0.42, 0, -0.38), "BananaPeel": (-0.05, 0, 0.3),
             "PaperBall3": (0.22, 0, 0.36)}
    for p in others:
        p["position"] = list(moved[p["name"]])
    ground = node("Ground", [box((0, -0.05, 0), (1.6, 0.1, 1.2))])
    return rubbish_task("Garbage2", "Task/Pests", "Get rid of the pests",
                        [pizza(), newspaper_piece()] + others,
                        {"cockroaches": "Garbage/Newspaper/Cockroaches", "pizza": "Garbage/Pizza"}, [ground])


# ---------------------------------------------------------------- the cabinet

def cabinet_model():
    """The cabinet as it stands in the room, tipped forward on its front edge with its doors swung
    open and its things falling about. The node "Cabinet" turns about that edge: at (17, 0, 0)
    the cupboard inside stands straight."""
    rnd = random.Random(23)
    books = []
    colors = ["#c0392b", "#2e86c1", "#f1c40f", "#27ae60", "#8e44ad", "#e67e22"]
    x = -0.34
    for i, c in enumerate(colors):
        lean = rnd.choice([-18, -8, 0, 10, 24]) if i % 2 else rnd.uniform(-4, 4)
        books.append(mesh_node("Book%d" % (i + 1), "Book.obj", c, pos=(x, 0.575, 0.2), rot=(0, 0, lean)))
        x += 0.055
    contents = books + [
        model("Box", "cube", "#d9b382", pos=(0.22, 0.66, 0.19), rot=(0, 20, 12), scale=(0.2, 0.16, 0.18)),
        model("Towel", "cube", "#e86f8c", pos=(-0.12, 0.11, 0.1), rot=(0, 8, -6), scale=(0.34, 0.08, 0.22)),
        model("Sock", "capsule", "#7fb8e6", pos=(0.2, 0.1, -0.02), rot=(0, 0, 80), scale=(0.05, 0.09, 0.05)),
        model("Jar", "cylinder", "#a6d6b0", pos=(0.26, 0.13, 0.22), scale=(0.09, 0.07, 0.09)),
        model("Ball", "sphere", "#ff8a3d", pos=(-0.28, 0.13, 0.25), scale=0.13),
    ]
    body = node("Body", rot=(-17, 0, 0), children=[
        mesh_node("Frame", "CabinetBody.obj", WOOD),
        node("DoorLeft", pos=(-0.39, 0.06, 0.0), rot=(0, 70, 0), children=[
            mesh_node("Door", "CabinetDoor.obj", WOOD_DARK, rot=(0, 180, 0), pos=(0, 0, 0))]),
        node("DoorRight", pos=(0.39, 0.06, 0.0), rot=(0, -25, 0), children=[
            mesh_node("Door", "CabinetDoor.obj", WOOD_DARK)]),
        node("Contents", children=contents),
    ])
    return node("CabinetModel", children=[node("Cabinet", pos=(0, 0, -0.26), rot=(-10, 0, 0), children=[body])])


def cabinet():
    # The hand pushes at the top front edge, so its forearm stays in front of the shelves.
    return node("Cabinet", [{"type": "Cabinet", "playCamera": "CameraPoint", "cameraFieldOfView": 60,
                             "cabinetModel": "/CabinetModel/Cabinet", "handTarget": [0.3, 0.95, -0.9], "handRotate": [70, 0, 35],
                             "levelInfo": {"levelType": "Default"}},
                            box((0, 0.6, -0.25), (0.95, 1.2, 0.8))], children=[
        prompt("Task/Cabinet", "Tidy the cabinet", (0, 1.45, -0.55)),
        node("DonePosition", pos=(0, 0.8, -0.4)),
        node("CameraPoint", pos=(0, 1.15, -2.5), rot=(10, 0, 0)),
    ])


def write():
    write_meshes()
    write_materials()
    write_prefab("Garbage", garbage())
    write_prefab("Garbage2", garbage2())
    write_prefab("Cabinet", cabinet())
    write_prefab("CabinetModel", cabinet_model())


def write_prefab(name, data):
    write_json("prefabs/%s.json" % name, data)


if __name__ == "__main__":
    write()
    print("wrote the rubbish, pests and cabinet prefabs")
