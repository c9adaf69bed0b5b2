"""What makes a room lived in: pictures, shelves, lamps, plants, rugs and the small things on the
furniture. Built like the furniture (facing -Z, width along X); a piece for a wall has its back on
z = 0 and its middle at its origin. Parts of one colour are merged into one mesh, and meshes are
shared by size, so that forty rooms load few files."""

import math
import random

import meshgen

from .furniture import bar_handle, cloud_mesh, curtain_mesh, hill_mesh
from .furniture import clock as wall_clock
from .nodes import mm_key, node, rbox, shape
from .painter import shade
from .room_textures import art_uv, rug_uv
from . import decor_art


def _box(size, center=(0, 0, 0), radius=0.0, steps=1, rot=None):
    m = meshgen.rounded_box(size, radius=min([radius] + [v / 2 for v in size]), steps=steps)
    return m.moved(center, rot or (0, 0, 0))


def glow(name, radius, pos, color="#fff3cf"):
    """The lit underside of a lamp's shade."""
    return shape(name, "Glow_%s" % mm_key(radius), lambda: meshgen.cylinder(radius, 0.004, 24), "", pos=pos,
                 material="gen:unlit:" + color)


# ---------------------------------------------------------------- pictures

def canvas_quad(name, w, h, art, pos=(0, 0, 0)):
    """The picture itself: a quad facing -Z showing picture `art` of the atlas cut to w : h."""
    u0, v0, u1, v1 = art_uv(art, w / h)
    key = "Art_%d_%s_%s" % (art, mm_key(w), mm_key(h))
    return shape(name, key, lambda: meshgen.sheet(w, h, 1, 1).with_uvs(
        lambda p, uv: (u0 + (u1 - u0) * uv[0], v0 + (v1 - v0) * uv[1])), "", pos=pos, material="Art")


def framed_art(c, w, h, art, frame=None, mat=True, pos=(0, 0, 0), name="Picture"):
    """A framed picture on a wall: frame, a pale mat and the picture."""
    frame = frame or c["wood2"]
    border = 0.035
    inner = (w - 2 * border, h - 2 * border)
    parts = [shape("Frame", "ArtFrame_%s_%s" % (mm_key(w), mm_key(h)), lambda: meshgen.frame((w, h), inner, 0.04), frame)]
    if mat:
        parts.append(rbox("Mat", (inner[0], inner[1], 0.01), "#f7f3ea", (0, 0, 0.006), 0.0))
        parts.append(canvas_quad("Art", inner[0] - 0.1, inner[1] - 0.1, art, (0, 0, -0.001)))
    else:
        parts.append(canvas_quad("Art", inner[0], inner[1], art, (0, 0, 0.0)))
    return node(name, pos=pos, children=parts)


def gallery(c, arts, rnd):
    """Three or four frames hung as a group: a tall one and smaller ones beside it."""
    frames = [c["wood2"], "#2f3437", "#f6f1e8", "#c9a063"]
    rnd.shuffle(frames)
    layout = rnd.choice([
        [(0.0, 0.0, 0.6, 0.8), (-0.62, 0.12, 0.42, 0.52), (0.58, -0.1, 0.38, 0.38)],
        [(-0.35, 0.0, 0.55, 0.7), (0.3, 0.17, 0.45, 0.36), (0.3, -0.23, 0.45, 0.36)],
        [(-0.5, 0.1, 0.44, 0.56), (0.05, -0.04, 0.5, 0.64), (0.56, 0.14, 0.36, 0.44)],
    ])
    return [framed_art(c, w, h, arts[i % len(arts)], frames[i % len(frames)], mat=i != 1, pos=(x, y, 0),
                       name="Frame%d" % (i + 1)) for i, (x, y, w, h) in enumerate(layout)]


def window(c, wide=1.6, curtains=True):
    """A window with a view of hills and sky, a sill, and curtains on a rod."""
    h = 1.3
    parts = [shape("Frame", "WindowFrame_%s" % mm_key(wide), lambda: meshgen.frame(
        (wide, h), (wide - 0.18, h - 0.18), 0.08), c["trim"]),
        rbox("Glass", (wide - 0.15, h - 0.15, 0.02), "", (0, 0, 0.0), 0.0, material="gen:unlit:#bfe3f5", steps=1),
        shape("Hill", "WindowHill_%s" % mm_key(wide), lambda: hill_mesh(wide - 0.18, 0.3), "", pos=(0, -0.56, -0.012),
              material="gen:unlit:#9fd28a"),
        shape("Cloud", "WindowCloud", cloud_mesh, "", pos=(-0.34 * wide / 1.6, 0.3, -0.013), material="gen:unlit:#ffffff"),
        shape("Cloud2", "WindowCloud", cloud_mesh, "", pos=(0.36 * wide / 1.6, 0.4, -0.013), material="gen:unlit:#ffffff"),
        rbox("Bar", (0.045, h - 0.16, 0.03), c["trim"], (0, 0, -0.03), 0.01, steps=1),
        rbox("Bar2", (wide - 0.16, 0.045, 0.03), c["trim"], (0, 0, -0.03), 0.01, steps=1),
        rbox("Sill", (wide + 0.16, 0.05, 0.16), c["trim"], (0, -0.68, -0.06), 0.015, steps=1)]
    if curtains:
        rod = wide + 0.7
        parts += [
            shape("Rod", "CurtainRod_%s" % mm_key(rod), lambda: meshgen.merged(
                meshgen.cylinder(0.014, rod, 12).moved((rod / 2, 0, 0), rot=(0, 0, 90)),
                meshgen.sphere(0.03, 12, 6).moved((-rod / 2 - 0.02, 0, 0)),
                meshgen.sphere(0.03, 12, 6).moved((rod / 2 + 0.02, 0, 0))), c["wood2"], pos=(0, 0.8, -0.12)),
            shape("CurtainL", "Curtain", lambda: curtain_mesh(0.4, 1.6, 4), c["curtain"], pos=(-wide / 2 - 0.15, 0, -0.1)),
            shape("CurtainR", "Curtain", lambda: curtain_mesh(0.4, 1.6, 4), c["curtain"], pos=(wide / 2 + 0.15, 0, -0.1))]
    return parts


def sconce(c, pos=(0, 0, 0), name="Sconce"):
    return node(name, pos=pos, children=[
        shape("Plate", "SconcePlate", lambda: meshgen.rounded_cylinder(0.06, 0.02, bevel=0.006, segments=16).moved(
            rot=(-90, 0, 0)), "#b08d57", pos=(0, 0, 0.0)),
        shape("Arm", "SconceArm", lambda: meshgen.cylinder(0.012, 0.14, 8).moved(rot=(-90, 0, 0)), "#b08d57",
              pos=(0, 0, -0.0)),
        shape("Shade", "SconceShade", lambda: meshgen.lathe(
            [(0.0, 0.0), (0.1, 0.0), (0.105, 0.008), (0.07, 0.17), (0.0, 0.17)], 20, caps=False), c["lamp"],
            pos=(0, -0.02, -0.14)),
        glow("Glow", 0.09, (0, -0.022, -0.14))])


def clock(c):
    return wall_clock(c)


def wall_shelf(c, rnd, width=1.0, name="Shelf"):
    """A floating shelf with books, a trailing plant and a vase or a small frame."""
    d = 0.22
    parts = [rbox("Board", (width, 0.035, d), c["wood"], (0, 0, -d / 2), 0.008, steps=1),
             shape("Brackets", "ShelfBrackets_%s" % mm_key(width), lambda: meshgen.merged(*[
                 _box((0.02, 0.12, 0.16), (x, -0.075, -0.08)) for x in (-width / 2 + 0.12, width / 2 - 0.12)]),
                 "#3a3f44")]
    x = -width / 2 + 0.06
    parts += books_row(c, rnd.randrange(3), 0.28, (x, 0.018, -0.1), lean=rnd.random() < 0.5)
    parts.append(small_plant(c, (width / 2 - 0.16, 0.018, -0.11), trailing=True))
    if rnd.random() < 0.5:
        parts.append(vase(c, (0.05, 0.018, -0.1), c["accent2"]))
    else:
        parts.append(framed_art(c, 0.16, 0.2, rnd.randrange(len(decor_art.ART)), "#2f3437", mat=False,
                                pos=(0.05, 0.13, -0.05), name="Photo"))
    return node(name, children=parts)


def garland(c, width=1.6):
    """Paper pennants on a sagging string, three colours in turn."""
    n = int(width / 0.16)
    cols = [c["accent"], c["accent2"], c["fabric"]]
    sag = 0.12

    def y_at(t):
        return -sag * 4 * t * (1 - t)

    def flags(k):
        def build():
            m = meshgen.Mesh()
            for i in range(k, n, 3):
                t = (i + 0.5) / n
                x = -width / 2 + t * width
                y = y_at(t)
                m.merge(meshgen.extrude([(-0.055, 0.0), (0.055, 0.0), (0.0, -0.13)], 0.003).moved((x, y, -0.02)))
            return m
        return build
    parts = [shape("String", "GarlandString_%s" % mm_key(width), lambda: meshgen.merged(*[
        meshgen.cylinder(0.004, 0.001 + math.hypot(width / n, y_at((i + 1) / n) - y_at(i / n)), 4, caps=False).moved(
            (-width / 2 + i * width / n, y_at(i / n), -0.02),
            rot=(0, 0, -90 + math.degrees(math.atan2(y_at((i + 1) / n) - y_at(i / n), width / n))))
        for i in range(n)]), "#8a7a6a")]
    for k in range(3):
        parts.append(shape("Flags%d" % k, "GarlandFlags_%s_%d" % (mm_key(width), k), flags(k), cols[k]))
    return parts


def corkboard(c, rnd):
    """A pinboard with notes and a photo or two."""
    parts = [shape("Frame", "CorkFrame", lambda: meshgen.frame((0.9, 0.6), (0.82, 0.52), 0.035),
                   c["wood"]),
             rbox("Cork", (0.82, 0.52, 0.02), "#c9a27a", (0, 0, 0.005), 0.0, steps=1)]
    notes = [("#fff4a8", -0.25, 0.08, 8), ("#ffd1dc", 0.0, 0.12, -6), ("#c9ecf7", 0.22, -0.04, 4),
             ("#ffffff", -0.12, -0.13, -3), ("#d7f5c9", 0.27, 0.16, 10)]
    rnd.shuffle(notes)
    for i, (col, x, y, a) in enumerate(notes[:4]):
        parts.append(rbox("Note%d" % i, (0.15, 0.15, 0.004), col, (x, y, -0.008), 0.0, rot=(0, 0, a), steps=1))
        parts.append(shape("Pin%d" % i, "Pin", lambda: meshgen.sphere(0.012, 8, 4), "#d64545", pos=(x, y + 0.05, -0.014)))
    return parts


def plates(c):
    """Three plates hung in a row, their faces to the room: a flat well, a sloping rim and a painted
    band on it (seen from behind, a plate's underside reads as a ball)."""
    parts = []
    for i, (x, r, col) in enumerate(((-0.32, 0.13, c["accent"]), (0.0, 0.17, "#f7f7f3"), (0.32, 0.13, c["accent2"]))):
        parts.append(shape("Plate%d" % i, "WallPlateFace_%s" % mm_key(r), lambda r=r: meshgen.lathe(
            [(0.0, 0.0), (r * 0.6, 0.0), (r, 0.02), (r * 0.97, 0.025), (r * 0.58, 0.008), (0.0, 0.008)], 28, caps=False)
            .moved(rot=(-90, 0, 0)), col, pos=(x, 0, 0.0)))
        parts.append(shape("Rim%d" % i, "WallPlateBand_%s" % mm_key(r), lambda r=r: meshgen.lathe(
            [(r * 0.8, 0.0215), (r * 0.88, 0.0215), (r * 0.88, 0.0245), (r * 0.8, 0.0245)], 28, caps=False)
            .moved(rot=(-90, 0, 0)), "#f7f7f3" if i != 1 else c["fabric"], pos=(x, 0, 0.0)))
        parts.append(shape("Well%d" % i, "WallPlateWell_%s" % mm_key(r), lambda r=r: meshgen.cylinder(r * 0.5, 0.002, 28)
                           .moved((0, 0.008, 0)).moved(rot=(-90, 0, 0)),
                           shade(col, -0.06), pos=(x, 0, 0.0)))
    return parts


def upper_cabinets(c, width=1.6):
    """Kitchen wall cupboards with a shelf of jars beside them."""
    doors = max(2, int(round(width / 0.5)))
    dw = width / doors
    parts = [rbox("Body", (width, 0.7, 0.34), c["cabinet"], (0, 0, -0.17), 0.012, steps=1)]
    for i in range(doors):
        x = -width / 2 + dw * (i + 0.5)
        parts.append(rbox("Door%d" % i, (dw - 0.03, 0.64, 0.02), c["wood2"], (x, 0, -0.345), 0.008, steps=1))
        hx = x + (dw / 2 - 0.07) * (1 if i % 2 else -1)
        parts.append(bar_handle("Handle%d" % i, 0.14, "#c9ccd1", (hx, -0.2, -0.355), vertical=True))
    return parts


def jar_shelf(c, rnd, width=1.0):
    """An open kitchen shelf: jars with lids, a stack of bowls, a teapot."""
    parts = [rbox("Board", (width, 0.035, 0.24), c["wood"], (0, 0, -0.12), 0.008, steps=1),
             shape("Brackets", "ShelfBrackets_%s" % mm_key(width), lambda: meshgen.merged(*[
                 _box((0.02, 0.12, 0.16), (x, -0.075, -0.08)) for x in (-width / 2 + 0.12, width / 2 - 0.12)]),
                 "#3a3f44")]
    x = -width / 2 + 0.1
    for i, (h, col) in enumerate(((0.2, "#e9d8b4"), (0.16, "#d9826a"), (0.24, "#b7d3c4"))):
        parts.append(shape("Jar%d" % i, "Jar_%s" % mm_key(h), lambda h=h: meshgen.lathe(
            [(0.0, 0.0), (0.055, 0.0), (0.06, 0.01), (0.06, h - 0.03), (0.045, h - 0.015), (0.0, h - 0.015)], 16,
            caps=False), "#f3f6f6", pos=(x, 0.018, -0.12)))
        parts.append(shape("Fill%d" % i, "JarFill_%s" % mm_key(h), lambda h=h: meshgen.cylinder(0.056, h * 0.6, 16),
                           col, pos=(x, 0.024, -0.12)))
        parts.append(shape("Lid%d" % i, "JarLid", lambda: meshgen.rounded_cylinder(0.05, 0.025, bevel=0.008,
                                                                                  segments=16), c["wood2"],
                           pos=(x, 0.018 + {0.2: 0.185, 0.16: 0.145, 0.24: 0.225}[h], -0.12)))
        x += 0.15
    parts.append(shape("Teapot", "Teapot", teapot_mesh, c["accent2"], pos=(width / 2 - 0.2, 0.018, -0.12)))
    return parts


def teapot_mesh():
    body = meshgen.sphere(0.09, 16, 8, squash=(1, 0.8, 1)).moved((0, 0.075, 0))
    lid = meshgen.sphere(0.03, 10, 5).moved((0, 0.15, 0))
    spout = meshgen.capsule(0.015, 0.1, 8, 2).moved((0.08, 0.05, 0), rot=(0, 0, -55))
    handle = meshgen.lathe([(0.045, -0.008), (0.055, -0.008), (0.055, 0.008), (0.045, 0.008)], 12, caps=False).moved(
        (-0.09, 0.08, 0), rot=(90, 0, 0))
    return meshgen.merged(body, lid, spout, handle)


def utensil_rail(c, width=0.8):
    """A rail with hooks and kitchen tools hanging from it."""
    parts = [shape("Rail", "UtensilRail_%s" % mm_key(width), lambda: meshgen.merged(
        meshgen.cylinder(0.01, width, 10).moved((width / 2, 0, -0.05), rot=(0, 0, 90)),
        _box((0.02, 0.03, 0.05), (-width / 2 + 0.03, 0, -0.025)), _box((0.02, 0.03, 0.05), (width / 2 - 0.03, 0, -0.025))),
        "#9aa3aa")]
    tools = [("Ladle", -0.24), ("Spoon", -0.08), ("Whisk", 0.08), ("Turner", 0.24)]
    for name, x in tools:
        parts.append(shape(name, "Tool" + name, lambda name=name: _tool(name), "#6e767d" if name != "Spoon" else
                           c["wood"], pos=(x * width / 0.8, -0.02, -0.05)))
    return parts


def _tool(name):
    handle = meshgen.cylinder(0.007, 0.22, 8).moved((0, -0.23, 0))
    if name == "Ladle":
        head = meshgen.sphere(0.045, 12, 6, squash=(1, 0.7, 1)).moved((0, -0.27, 0))
    elif name == "Spoon":
        head = meshgen.sphere(0.035, 12, 6, squash=(0.8, 1.4, 0.4)).moved((0, -0.28, 0))
    elif name == "Whisk":
        head = meshgen.sphere(0.035, 10, 6, squash=(1, 1.9, 1)).moved((0, -0.3, 0))
    else:
        head = _box((0.07, 0.09, 0.008), (0, -0.28, 0))
    ring = meshgen.lathe([(0.012, -0.003), (0.018, -0.003), (0.018, 0.003), (0.012, 0.003)], 10, caps=False).moved(
        (0, 0.0, 0), rot=(90, 0, 0))
    return meshgen.merged(handle, head, ring)


# ---------------------------------------------------------------- on tables and shelves

def books_row(c, variant, width, pos, lean=False):
    """Books standing side by side from `pos` along +X, the last leaning on them when `lean`; the
    sizes come from `variant`, so rows are shared between rooms whatever their colours."""
    rnd = random.Random(41 + variant)
    cols = [c["accent"], c["accent2"], c["fabric"], c["trim"], c["wood2"]]
    x = 0.0
    groups = {}
    while x < width - 0.04:
        w = rnd.choice([0.03, 0.04, 0.05])
        h = rnd.choice([0.18, 0.21, 0.24])
        groups.setdefault(rnd.randrange(len(cols)), []).append((x + w / 2, w, h))
        x += w + 0.004
    parts = []
    for ci, books in sorted(groups.items()):
        parts.append(shape("Books%d" % ci, "Books_%d_%s_%d" % (variant, mm_key(width), ci),
                           lambda books=books: meshgen.merged(*[_box((w, h, 0.15), (bx, h / 2, 0))
                                                                for bx, w, h in books]),
                           cols[ci], pos=pos))
    if lean:
        parts.append(rbox("Leaning", (0.035, 0.22, 0.15), cols[variant % len(cols)],
                          (pos[0] + x + 0.06, pos[1] + 0.105, pos[2]), 0.004, rot=(0, 0, -18), steps=1))
    return parts


def book_stack(c, pos, count=3, name="Books"):
    cols = [c["accent2"], c["trim"], c["fabric"], c["accent"]]
    parts = []
    y = 0.0
    for i in range(count):
        w, d, t = (0.26 - 0.02 * i, 0.19 - 0.01 * i, 0.035)
        parts.append(rbox("Book%d" % i, (w, t, d), cols[i % len(cols)], (0, y + t / 2, 0), 0.004,
                          rot=(0, (i * 17) % 30 - 12, 0), steps=1))
        y += t
    return node(name, pos=pos, children=parts)


def vase(c, pos, color, tall=0.2, name="Vase"):
    return shape(name, "SmallVase_%s" % mm_key(tall), lambda: meshgen.lathe(
        [(0.0, 0.0), (0.04, 0.0), (0.055, tall * 0.35), (0.03, tall * 0.85), (0.035, tall), (0.0, tall)], 16,
        caps=False), color, pos=pos)


def small_plant(c, pos, trailing=False, name="SmallPlant"):
    """A small pot with leaves; trailing ones hang over a shelf's edge."""
    leaves = "TrailLeaves" if trailing else "SmallLeaves"

    def build():
        rnd = random.Random(17 if trailing else 19)
        m = meshgen.Mesh()
        if trailing:
            # Three vines over the pot's rim and down the front, a leaf every few centimetres.
            for a, length in ((-40, 0.26), (15, 0.34), (65, 0.2)):
                x0, z0 = math.sin(math.radians(a)) * 0.05, -math.cos(math.radians(a)) * 0.05
                steps = int(length / 0.04)
                for i in range(steps + 1):
                    t = i / steps
                    x = x0 + math.sin(math.radians(a)) * 0.03 * t
                    z = z0 - 0.03 * t - 0.02
                    y = 0.1 - length * t
                    m.merge(meshgen.sphere(1, 6, 2, squash=(0.028, 0.012, 0.04)).moved(
                        (x + (0.012 if i % 2 else -0.012), y, z), rot=(rnd.uniform(-50, -20), rnd.uniform(-40, 40), 0)))
                m.merge(meshgen.cylinder(0.003, length, 4, caps=False).moved((x0, 0.1 - length, z0 - 0.035)))
            for i in range(6):
                a = i * 60 + rnd.uniform(-15, 15)
                m.merge(meshgen.sphere(1, 6, 2, squash=(0.03, 0.012, 0.045)).moved((0, 0.1, 0.035)).moved(
                    (0, 0.0, 0), rot=(rnd.uniform(-30, 0), a, 0)))
        else:
            for i in range(9):
                a = i * 40
                m.merge(meshgen.sphere(1, 6, 2, squash=(0.025, 0.06, 0.015)).moved(
                    (0, 0.05, 0.025)).moved((0, 0.07, 0), rot=(rnd.uniform(15, 45), a, 0)))
        return m
    return node(name, pos=pos, children=[
        shape("Pot", "SmallPot", lambda: meshgen.lathe(
            [(0.0, 0.0), (0.045, 0.0), (0.06, 0.1), (0.063, 0.11), (0.0, 0.11)], 16, caps=False), c["pot"]),
        shape("Leaves", leaves, build, "#4f9a58")])


def table_lamp(c, pos, name="TableLamp"):
    return node(name, pos=pos, children=[
        shape("Base", "TableLampBase", lambda: meshgen.lathe(
            [(0.0, 0.0), (0.07, 0.0), (0.075, 0.02), (0.085, 0.12), (0.04, 0.23), (0.015, 0.27), (0.0, 0.27)], 18,
            caps=False), c["accent2"]),
        shape("Shade", "TableLampShade", lambda: meshgen.lathe(
            [(0.0, 0.0), (0.16, 0.0), (0.165, 0.01), (0.11, 0.2), (0.0, 0.2)], 24, caps=False), c["lamp"],
            pos=(0, 0.25, 0)),
        glow("Glow", 0.15, (0, 0.248, 0))])


def fruit_bowl(c, pos):
    return node("FruitBowl", pos=pos, children=[
        shape("Bowl", "FruitBowl", lambda: meshgen.lathe(
            [(0.0, 0.0), (0.08, 0.0), (0.16, 0.07), (0.155, 0.075), (0.0, 0.02)], 24, caps=False), "#f4f1ea"),
        shape("Oranges", "Oranges", lambda: meshgen.merged(*[meshgen.sphere(0.045, 12, 6).moved(p) for p in (
            (0.05, 0.07, 0.02), (-0.05, 0.07, 0.03), (0.0, 0.08, -0.05))]), "#f0952e"),
        shape("Apples", "Apples", lambda: meshgen.merged(*[meshgen.sphere(0.042, 12, 6).moved(p) for p in (
            (0.0, 0.12, 0.01), (0.08, 0.08, -0.05))]), "#d9433b")])


def mug(c, pos, color=None):
    return shape("Mug", "Mug", lambda: meshgen.merged(
        meshgen.lathe([(0.0, 0.0), (0.04, 0.0), (0.04, 0.09), (0.034, 0.09), (0.034, 0.01), (0.0, 0.01)], 16,
                      caps=False),
        meshgen.lathe([(0.022, -0.006), (0.03, -0.006), (0.03, 0.006), (0.022, 0.006)], 10, caps=False).moved(
            (0.05, 0.045, 0), rot=(90, 0, 0))), color or c["accent"], pos=pos)


def laptop(c, pos):
    return node("Laptop", pos=pos, children=[
        rbox("Base", (0.34, 0.018, 0.24), "#b9bec4", (0, 0.009, 0), 0.006, steps=1),
        rbox("Lid", (0.34, 0.23, 0.012), "#b9bec4", (0, 0.12, 0.12), 0.006, rot=(-12, 0, 0), steps=1),
        rbox("Screen", (0.31, 0.2, 0.002), "", (0, 0.122, 0.112), 0.0, rot=(-12, 0, 0), material="gen:unlit:#7fb2d6", steps=1)])


def desk_lamp(c, pos):
    return node("DeskLamp", pos=pos, children=[
        shape("Foot", "DeskLampFoot", lambda: meshgen.rounded_cylinder(0.08, 0.025, bevel=0.008, segments=18),
              c["accent2"]),
        rbox("Arm", (0.02, 0.34, 0.02), c["accent2"], (0, 0.18, 0.03), 0.008, rot=(-15, 0, 0), steps=1),
        rbox("Arm2", (0.02, 0.26, 0.02), c["accent2"], (0, 0.39, -0.02), 0.008, rot=(50, 0, 0), steps=1),
        shape("Head", "DeskLampHead", lambda: meshgen.lathe(
            [(0.0, 0.0), (0.075, 0.0), (0.07, 0.008), (0.03, 0.1), (0.0, 0.1)], 18, caps=False).moved(rot=(180, 0, 0)),
            c["accent2"], pos=(0, 0.47, -0.12), rot=(-40, 0, 0)),
        glow("Glow", 0.065, (0, 0.40, -0.17))])


def globe(c, pos):
    def land():
        rnd = random.Random(23)
        m = meshgen.Mesh()
        for _ in range(7):
            a, b = rnd.uniform(0, 360), rnd.uniform(-50, 60)
            m.merge(meshgen.sphere(1, 8, 3, squash=(rnd.uniform(0.04, 0.07), rnd.uniform(0.03, 0.05), 0.012)).moved(
                (0, 0, -0.1), rot=(b, a, 0)))
        return m
    return node("Globe", pos=pos, children=[
        shape("Stand", "GlobeStand", lambda: meshgen.lathe(
            [(0.0, 0.0), (0.07, 0.0), (0.07, 0.015), (0.015, 0.03), (0.012, 0.1), (0.0, 0.1)], 16, caps=False),
            c["wood2"]),
        shape("Sea", "GlobeSea", lambda: meshgen.sphere(0.1, 20, 10), "#5b9bd1", pos=(0, 0.2, 0)),
        shape("Land", "GlobeLand", land, "#8cc27a", pos=(0, 0.2, 0), rot=(0, 0, 20)),
        shape("Ring", "GlobeRing", lambda: meshgen.lathe([(0.108, -0.006), (0.116, -0.006), (0.116, 0.006),
                                                          (0.108, 0.006)], 24, caps=False).moved(rot=(90, 0, 0)),
              "#c9a063", pos=(0, 0.2, 0), rot=(0, 0, 20))])


# ---------------------------------------------------------------- standing pieces

def snake_plant(c):
    def build():
        rnd = random.Random(29)
        m = meshgen.Mesh()
        for i in range(11):
            h = rnd.uniform(0.45, 0.8)
            a = rnd.uniform(0, 360)
            m.merge(meshgen.extrude([(-0.035, 0.0), (0.035, 0.0), (0.02, h * 0.85), (0.0, h), (-0.02, h * 0.85)],
                                    0.012).moved((rnd.uniform(-0.06, 0.06), 0, rnd.uniform(-0.06, 0.06)),
                                                 rot=(rnd.uniform(-12, 12), a, rnd.uniform(-10, 10))))
        return m
    return [shape("Pot", "SnakePot", lambda: meshgen.lathe(
        [(0.0, 0.0), (0.14, 0.0), (0.16, 0.3), (0.17, 0.32), (0.0, 0.32)], 20, caps=False), c["trim"]),
        shape("Leaves", "SnakeLeaves", build, "#47804f", pos=(0, 0.3, 0)),
        shape("Leaves2", "SnakeLeaves", build, "#6a9f5a", pos=(0, 0.3, 0), rot=(0, 70, 0))]


def basket_plant(c):
    """A round bush in a woven basket."""
    def bush():
        rnd = random.Random(31)
        m = meshgen.Mesh()
        for i in range(16):
            a, b = rnd.uniform(0, 360), rnd.uniform(-10, 70)
            r = rnd.uniform(0.16, 0.24)
            m.merge(meshgen.sphere(1, 6, 2, squash=(0.05, 0.02, 0.09)).moved(
                (0, 0, r)).moved((0, 0, 0), rot=(-b, a, 0)))
        return m
    return [shape("Basket", "Basket", lambda: meshgen.lathe(
        [(0.0, 0.0), (0.17, 0.0), (0.2, 0.06), (0.2, 0.1), (0.21, 0.14), (0.21, 0.18), (0.22, 0.24), (0.23, 0.27),
         (0.0, 0.27)], 24, caps=False), "#c9a06b"),
        shape("Bush", "Bush", bush, "#4f9a58", pos=(0, 0.42, 0)),
        shape("Bush2", "Bush", bush, "#6db565", pos=(0, 0.5, 0), rot=(0, 45, 0))]


def floor_vase(c):
    """A tall vase with dried grass plumes."""
    def stems():
        return meshgen.merged(*[meshgen.cylinder(0.005, 0.6, 5, caps=False).moved((0, 0, 0), rot=(a, b, 0))
                                for a, b in ((8, 0), (12, 120), (10, 240), (4, 60))])

    def plumes():
        return meshgen.merged(*[meshgen.sphere(1, 10, 5, squash=(0.045, 0.14, 0.045)).moved(
            (0, 0.62, 0)).moved((0, 0, 0), rot=(a, b, 0)) for a, b in ((8, 0), (12, 120), (10, 240), (4, 60))])
    return [shape("Vase", "FloorVase", lambda: meshgen.lathe(
        [(0.0, 0.0), (0.1, 0.0), (0.15, 0.2), (0.12, 0.45), (0.07, 0.55), (0.08, 0.6), (0.0, 0.6)], 20, caps=False),
        c["pot"]),
        shape("Stems", "VaseStems", stems, "#b59a70", pos=(0, 0.55, 0)),
        shape("Plumes", "VasePlumes", plumes, "#ecdcc0", pos=(0, 0.55, 0))]


def pouf(c, color=None):
    return [shape("Pouf", "Pouf", lambda: meshgen.rounded_cylinder(0.28, 0.38, bevel=0.09, segments=20, steps=2),
                  color or c["accent"]),
            shape("Button", "PoufButton", lambda: meshgen.sphere(0.02, 8, 4), c["fabric"], pos=(0, 0.38, 0))]


def blanket_basket(c):
    return [shape("Basket", "TallBasket", lambda: meshgen.lathe(
        [(0.0, 0.0), (0.18, 0.0), (0.2, 0.1), (0.2, 0.2), (0.21, 0.3), (0.21, 0.38), (0.0, 0.38)], 24, caps=False),
        "#c9a06b"),
        shape("Blanket", "BlanketRoll", lambda: meshgen.capsule(0.075, 0.42, 14, 3).moved((0, -0.21, 0), rot=(0, 0, 0)),
              c["fabric"], pos=(0.02, 0.44, 0), rot=(12, 0, 20)),
        shape("Blanket2", "BlanketRoll", lambda: meshgen.capsule(0.075, 0.42, 14, 3).moved((0, -0.21, 0)),
              c["accent"], pos=(-0.06, 0.42, 0.04), rot=(-10, 0, -15))]


def teddy(c, pos, name="Teddy"):
    fur = "#b98552"
    return node(name, pos=pos, children=[
        shape("Body", "TeddyBody", lambda: meshgen.merged(
            meshgen.sphere(0.09, 12, 6, squash=(1, 1.1, 0.9)).moved((0, 0.09, 0)),
            meshgen.sphere(0.065, 10, 5).moved((0, 0.23, 0)),
            meshgen.sphere(0.025, 6, 3).moved((-0.05, 0.29, 0)), meshgen.sphere(0.025, 6, 3).moved((0.05, 0.29, 0)),
            meshgen.sphere(0.035, 6, 3, squash=(1, 1.4, 1)).moved((-0.09, 0.12, -0.02)),
            meshgen.sphere(0.035, 6, 3, squash=(1, 1.4, 1)).moved((0.09, 0.12, -0.02)),
            meshgen.sphere(0.04, 6, 3, squash=(1, 1, 1.5)).moved((-0.05, 0.03, -0.06)),
            meshgen.sphere(0.04, 6, 3, squash=(1, 1, 1.5)).moved((0.05, 0.03, -0.06))), fur),
        shape("Muzzle", "TeddyMuzzle", lambda: meshgen.sphere(0.028, 10, 5, squash=(1, 0.8, 0.8)), "#e8cfa8",
              pos=(0, 0.215, -0.055)),
        shape("Eyes", "TeddyEyes", lambda: meshgen.merged(meshgen.sphere(0.008, 6, 3).moved((-0.022, 0, 0)),
                                                         meshgen.sphere(0.008, 6, 3).moved((0.022, 0, 0))),
              "#2a2a2a", pos=(0, 0.245, -0.058))])


# ---------------------------------------------------------------- rugs

def rect_rug(design, w, d, name="Rug"):
    """A thin rug of atlas pattern `design`, w along X, d along Z."""
    u0, v0, u1, v1 = rug_uv("rect", design)
    key = "RugRect_%d_%s_%s" % (design, mm_key(w), mm_key(d))
    # The pattern's long side runs along the rug's.
    along_x = w >= d

    def build():
        top = meshgen.rounded_box((w, 0.014, d), radius=0.006, steps=1)
        return top.with_uvs(lambda p, uv: (u0 + (u1 - u0) * ((p[0] / w + 0.5) if along_x else (p[2] / d + 0.5)),
                                           v0 + (v1 - v0) * ((p[2] / d + 0.5) if along_x else (p[0] / w + 0.5))))
    return [shape(name, key, build, "", pos=(0, 0.008, 0), material="Rugs")]


def round_rug(design, radius, name="Rug"):
    u0, v0, u1, v1 = rug_uv("round", design)
    key = "RugRound_%d_%s" % (design, mm_key(radius))

    def build():
        disc = meshgen.cylinder(radius, 0.014, 36)
        return disc.with_uvs(lambda p, uv: (u0 + (u1 - u0) * (p[0] / radius / 2 + 0.5),
                                            v0 + (v1 - v0) * (p[2] / radius / 2 + 0.5)))
    return [shape(name, key, build, "", pos=(0, 0.001, 0), material="Rugs")]
