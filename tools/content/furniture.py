"""The room's furniture, each piece a list of parts on generated meshes in a palette's colours."""

import math
import random

import meshgen

from .nodes import mm_key, node, rbox, shape


def piece(name, pos, yaw, parts):
    return node(name, pos=pos, rot=(0, yaw, 0), children=parts)


def leg(name, height, radius, color, pos):
    """A turned leg, slightly tapered toward its foot; `pos` is where it stands."""
    return shape(name, "Leg_%s_%s" % (mm_key(height), mm_key(radius)), lambda: meshgen.lathe(
        [(0.0, 0.0), (radius * 0.7, 0.0), (radius * 0.75, 0.012), (radius, height * 0.8), (radius * 1.1, height * 0.9),
         (radius * 1.1, height), (0.0, height)], 12, caps=False), color, pos=pos)


def legs(height, radius, color, xs, zs, prefix="Leg"):
    return [leg("%s%d" % (prefix, i), height, radius, color, (x, 0, z))
            for i, (x, z) in enumerate([(-xs, -zs), (xs, -zs), (-xs, zs), (xs, zs)])]


def bar_handle(name, length, color, pos, vertical=False):
    """A pull handle standing off a door or drawer front (the front faces -Z)."""
    key = "Handle_%s_%s" % (mm_key(length), "v" if vertical else "h")

    def build():
        bar = meshgen.merged(
            meshgen.rounded_box((length, 0.018, 0.018), radius=0.008, steps=2, center=(0, 0, -0.03)),
            meshgen.rounded_box((0.014, 0.014, 0.03), radius=0.005, steps=1, center=(-length / 2 + 0.012, 0, -0.012)),
            meshgen.rounded_box((0.014, 0.014, 0.03), radius=0.005, steps=1, center=(length / 2 - 0.012, 0, -0.012)))
        return bar.moved(rot=(0, 0, 90)) if vertical else bar
    return shape(name, key, build, color, pos=pos)


# Furniture is built facing -Z (towards a camera looking along +Z), width along X.
def sofa(c):
    body, cushion = c["fabric"], c["accent"]
    return ([rbox("Base", (2.0, 0.3, 0.9), body, (0, 0.26, 0), 0.05),
             rbox("Back", (2.0, 0.62, 0.24), body, (0, 0.72, 0.35), 0.09, steps=3),
             rbox("ArmL", (0.24, 0.64, 0.95), body, (-1.0, 0.42, 0), 0.1, steps=3),
             rbox("ArmR", (0.24, 0.64, 0.95), body, (1.0, 0.42, 0), 0.1, steps=3),
             rbox("SeatL", (0.86, 0.16, 0.74), cushion, (-0.44, 0.49, -0.07), 0.07, steps=3),
             rbox("SeatR", (0.86, 0.16, 0.74), cushion, (0.44, 0.49, -0.07), 0.07, steps=3),
             rbox("BackL", (0.86, 0.44, 0.16), cushion, (-0.44, 0.8, 0.19), 0.07, rot=(-10, 0, 0), steps=3),
             rbox("BackR", (0.86, 0.44, 0.16), cushion, (0.44, 0.8, 0.19), 0.07, rot=(-10, 0, 0), steps=3),
             rbox("Pillow", (0.38, 0.36, 0.13), c["accent2"], (0.62, 0.74, 0.04), 0.065, rot=(-18, 0, 12), steps=3)]
            + legs(0.11, 0.03, c["wood2"], 0.92, 0.36, "Foot"))


def table(c, w=1.4, d=0.8, h=0.75):
    # The top's surface is at h + 0.035, where table tasks stand.
    apron = shape("Apron", "Apron_%s_%s" % (mm_key(w), mm_key(d)),
                  lambda: meshgen.frame((w - 0.12, d - 0.12), (w - 0.17, d - 0.17), 0.09, radius=0.006).moved(
                      rot=(90, 0, 0)), c["wood2"], pos=(0, h - 0.08, 0))
    return ([rbox("Top", (w, 0.07, d), c["wood"], (0, h, 0), 0.025), apron]
            + legs(h - 0.035, 0.032, c["wood2"], w / 2 - 0.1, d / 2 - 0.1))


def coffee_table(c):
    return table(c, 1.2, 0.7, 0.42) + [
        shape("Vase", "Vase", lambda: meshgen.lathe([(0.0, 0.0), (0.05, 0.0), (0.07, 0.06), (0.06, 0.14), (0.035, 0.19),
                                                    (0.04, 0.22), (0.0, 0.22)], 20, caps=False),
              c["accent"], pos=(0.3, 0.455, 0)),
        rbox("Book", (0.3, 0.04, 0.22), c["accent2"], (-0.25, 0.475, 0.05), 0.008, rot=(0, 20, 0)),
        rbox("Book2", (0.26, 0.03, 0.19), c["trim"], (-0.24, 0.51, 0.04), 0.008, rot=(0, 8, 0))]


def chair(c):
    return legs(0.44, 0.022, c["wood2"], 0.2, 0.2) + [
        rbox("Seat", (0.5, 0.05, 0.5), c["wood"], (0, 0.46, 0), 0.018),
        rbox("Cushion", (0.44, 0.05, 0.42), c["fabric"], (0, 0.505, -0.02), 0.022, steps=3),
        rbox("PostL", (0.045, 0.56, 0.045), c["wood2"], (-0.215, 0.76, 0.215), 0.016),
        rbox("PostR", (0.045, 0.56, 0.045), c["wood2"], (0.215, 0.76, 0.215), 0.016),
        rbox("Back", (0.48, 0.2, 0.045), c["wood"], (0, 0.93, 0.225), 0.02),
        rbox("Rail", (0.4, 0.05, 0.03), c["wood"], (0, 0.72, 0.225), 0.012)]


def bed(c, w=1.7):
    """A made bed, its head at local +Z: duvet turned down, pillows, a throw across the foot."""
    single = w < 1.4
    pillows = [(0.0,)] if single else [(-0.38,), (0.38,)]
    parts = legs(0.12, 0.04, c["wood2"], w / 2 - 0.07, 1.0) + [
        rbox("Frame", (w, 0.28, 2.2), c["wood"], (0, 0.25, 0), 0.035, steps=1),
        rbox("Headboard", (w + 0.1, 1.1, 0.09), c["wood2"], (0, 0.75, 1.08), 0.045, steps=1),
        rbox("HeadPad", (w - 0.2, 0.55, 0.07), c["accent"], (0, 0.98, 1.02), 0.05, steps=2),
        rbox("Mattress", (w - 0.1, 0.2, 2.1), "#f7f4ee", (0, 0.48, 0), 0.06, steps=2),
        # Hangs over the mattress sides and the foot.
        rbox("Blanket", (w - 0.02, 0.26, 1.5), c["fabric"], (0, 0.49, -0.32), 0.04, steps=2),
        rbox("Fold", (w, 0.07, 0.2), c["trim"], (0, 0.61, 0.46), 0.03, steps=2),
        rbox("Throw", (w + 0.06, 0.06, 0.5), c["accent2"], (0, 0.63, -0.72), 0.025, steps=2)]
    for i, (x,) in enumerate(pillows):
        parts.append(rbox("Pillow%d" % i, (0.64, 0.15, 0.38), "#ffffff", (x, 0.66, 0.8), 0.07, rot=(-12, 0, 0), steps=2))
    parts.append(rbox("Cushion", (0.4, 0.34, 0.12), c["accent2"], (0.12 if single else -0.1, 0.74, 0.6), 0.05,
                      rot=(-20, 0, 6), steps=2))
    return parts


def nightstand(c):
    return legs(0.1, 0.02, c["wood2"], 0.2, 0.15) + [
        rbox("Body", (0.5, 0.44, 0.42), c["wood"], (0, 0.32, 0), 0.015, steps=1),
        rbox("Top", (0.54, 0.03, 0.45), c["wood2"], (0, 0.555, 0), 0.01, steps=1),
        rbox("Drawer", (0.44, 0.16, 0.02), c["trim"], (0, 0.43, -0.215), 0.008, steps=1),
        shape("Knob", "Knob", lambda: meshgen.sphere(0.018, 10, 5), "#c9a063", pos=(0, 0.43, -0.235))]


def armchair(c, color=None):
    body = color or c["fabric"]
    return legs(0.1, 0.025, c["wood2"], 0.36, 0.32, "Foot") + [
        rbox("Base", (0.9, 0.28, 0.82), body, (0, 0.24, 0), 0.05, steps=2),
        rbox("Back", (0.9, 0.62, 0.2), body, (0, 0.68, 0.33), 0.08, steps=2),
        rbox("ArmL", (0.18, 0.5, 0.84), body, (-0.4, 0.4, 0), 0.08, steps=2),
        rbox("ArmR", (0.18, 0.5, 0.84), body, (0.4, 0.4, 0), 0.08, steps=2),
        rbox("Seat", (0.6, 0.14, 0.64), c["accent"], (0, 0.44, -0.06), 0.06, steps=2),
        rbox("Pillow", (0.36, 0.32, 0.12), c["accent2"], (0.0, 0.66, 0.16), 0.05, rot=(-15, 0, 8), steps=2)]


def side_table(c):
    return [shape("Foot", "SideTableFoot", lambda: meshgen.rounded_cylinder(0.17, 0.03, bevel=0.01, segments=20, steps=1),
                  c["wood2"]),
            shape("Post", "SideTablePost", lambda: meshgen.cylinder(0.028, 0.5, 12), c["wood2"], pos=(0, 0.03, 0)),
            shape("Top", "SideTableTop", lambda: meshgen.rounded_cylinder(0.27, 0.035, bevel=0.012, segments=24, steps=2),
                  c["wood"], pos=(0, 0.52, 0))]


def sideboard(c, w=1.6):
    parts = legs(0.14, 0.022, c["wood2"], w / 2 - 0.08, 0.16) + [
        rbox("Body", (w, 0.6, 0.45), c["wood"], (0, 0.44, 0), 0.015, steps=1),
        rbox("Top", (w + 0.04, 0.03, 0.48), c["wood2"], (0, 0.755, 0), 0.01, steps=1)]
    doors = 3
    dw = (w - 0.06) / doors
    for i in range(doors):
        x = -w / 2 + 0.03 + dw * (i + 0.5)
        parts.append(rbox("Door%d" % i, (dw - 0.02, 0.52, 0.02), c["cabinet"], (x, 0.44, -0.226), 0.008, steps=1))
        parts.append(shape("Knob%d" % i, "Knob", lambda: meshgen.sphere(0.018, 10, 5), "#c9a063",
                           pos=(x + dw * 0.32, 0.5, -0.245)))
    return parts


def wardrobe(c):
    return [rbox("Plinth", (1.12, 0.08, 0.56), c["wood2"], (0, 0.04, 0.01), 0.01, steps=1),
            rbox("Body", (1.16, 1.98, 0.6), c["wood"], (0, 1.07, 0), 0.02, steps=1),
            rbox("Crown", (1.22, 0.05, 0.64), c["wood2"], (0, 2.08, 0), 0.012, steps=1),
            rbox("DoorL", (0.55, 1.84, 0.02), c["cabinet"], (-0.285, 1.08, -0.305), 0.01, steps=1),
            rbox("DoorR", (0.55, 1.84, 0.02), c["cabinet"], (0.285, 1.08, -0.305), 0.01, steps=1),
            bar_handle("HandleL", 0.4, "#c9a063", (-0.05, 1.15, -0.315), vertical=True),
            bar_handle("HandleR", 0.4, "#c9a063", (0.05, 1.15, -0.315), vertical=True)]


def filing_cabinet(c):
    return [rbox("Body", (0.46, 0.72, 0.55), "#8a96a3", (0, 0.36, 0), 0.015, steps=1),
            rbox("Drawer0", (0.42, 0.32, 0.02), "#9fabb7", (0, 0.54, -0.28), 0.008, steps=1),
            rbox("Drawer1", (0.42, 0.32, 0.02), "#9fabb7", (0, 0.19, -0.28), 0.008, steps=1),
            bar_handle("Handle0", 0.16, "#d9dde1", (0, 0.62, -0.29)),
            bar_handle("Handle1", 0.16, "#d9dde1", (0, 0.27, -0.29))]


def stool(c):
    return legs(0.44, 0.02, c["wood2"], 0.13, 0.13) + [
        shape("Seat", "StoolSeat", lambda: meshgen.rounded_cylinder(0.2, 0.05, bevel=0.015, segments=20, steps=2), c["wood"],
              pos=(0, 0.44, 0)),
        rbox("Rung", (0.3, 0.02, 0.02), c["wood2"], (0, 0.16, -0.13), 0.008, steps=1),
        rbox("Rung2", (0.3, 0.02, 0.02), c["wood2"], (0, 0.16, 0.13), 0.008, steps=1)]


def bookshelf(c):
    # Open at the front, so the books show; the books of a colour are one mesh.
    parts = [rbox("Back", (1.16, 1.96, 0.03), c["wood2"], (0, 1.0, 0.18), 0.01),
             rbox("SideL", (0.05, 2.0, 0.4), c["wood"], (-0.575, 1.0, 0), 0.015, steps=1),
             rbox("SideR", (0.05, 2.0, 0.4), c["wood"], (0.575, 1.0, 0), 0.015, steps=1),
             rbox("Top", (1.24, 0.05, 0.42), c["wood"], (0, 1.99, 0), 0.015, steps=1),
             rbox("Bottom", (1.2, 0.1, 0.4), c["wood2"], (0, 0.05, 0), 0.012, steps=1)]
    rnd = random.Random(14)
    colors = [c["accent"], c["accent2"], c["trim"], c["fabric"], c["wood2"]]
    books = {}
    for s in range(4):
        y = 0.25 + s * 0.47
        parts.append(rbox("Shelf%d" % s, (1.12, 0.035, 0.38), c["wood"], (0, y - 0.05, -0.01), 0.01))
        x = -0.48
        while x < 0.45:
            w = rnd.choice([0.06, 0.08, 0.1])
            h = rnd.choice([0.26, 0.3, 0.34])
            books.setdefault(rnd.randrange(len(colors)), []).append(
                meshgen.rounded_box((w, h, 0.26), center=(x + w / 2, y + h / 2 - 0.03, -0.05)))
            x += w + 0.012
    for i, meshes in sorted(books.items()):
        parts.append(shape("Books%d" % i, "ShelfBooks_%d" % i, lambda meshes=meshes: meshgen.merged(*meshes), colors[i]))
    return parts


def lamp(c):
    return [shape("Foot", "LampFoot", lambda: meshgen.rounded_cylinder(0.17, 0.035, bevel=0.012, segments=24),
                  "#4a5058", pos=(0, 0, 0)),
            shape("Pole", "LampPole", lambda: meshgen.cylinder(0.016, 1.46, 10), "#8a9096", pos=(0, 0.03, 0)),
            shape("Shade", "LampShade", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.235, 0.0), (0.24, 0.012), (0.165, 0.36), (0.16, 0.372), (0.0, 0.372)], 28, caps=False),
                c["lamp"], pos=(0, 1.45, 0)),
            # The lit underside of the shade.
            shape("Glow", "LampGlow", lambda: meshgen.cylinder(0.22, 0.004, 28), "", pos=(0, 1.447, 0),
                  material="gen:unlit:#fff3cf")]


def leaves_mesh(seed, count, low, high, reach):
    """A bush of long leaves springing from a stem, each an ellipsoid tipped up and out."""
    rnd = random.Random(seed)
    m = meshgen.Mesh()
    for i in range(count):
        leaf = meshgen.sphere(1.0, 8, 5, squash=(0.075, 0.014, reach / 2)).moved((0, 0, reach / 2))
        yaw = i * 137.5 + rnd.uniform(-15, 15)
        pitch = rnd.uniform(25, 65)
        y = low + (high - low) * (i / max(1, count - 1)) + rnd.uniform(-0.04, 0.04)
        m.merge(leaf.moved((0, y, 0), rot=(-pitch, yaw, 0)))
    return m


def plant(c):
    return [shape("Pot", "PlantPot", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.17, 0.0), (0.175, 0.01), (0.22, 0.36), (0.245, 0.37), (0.245, 0.44), (0.22, 0.44),
                 (0.21, 0.42), (0.0, 0.42)], 24, caps=False), c["pot"]),
            shape("Soil", "PlantSoil", lambda: meshgen.cylinder(0.21, 0.01, 20), "#5b4030", pos=(0, 0.41, 0)),
            shape("Stem", "PlantStem", lambda: meshgen.cylinder(0.018, 0.7, 8), "#5d7a3a", pos=(0, 0.4, 0)),
            shape("Leaves", "PlantLeaves", lambda: leaves_mesh(3, 14, 0.45, 0.95, 0.46), "#3f9b4f"),
            shape("Leaves2", "PlantLeaves2", lambda: leaves_mesh(8, 9, 0.8, 1.12, 0.36), "#5cb865")]


def dresser(c):
    parts = legs(0.09, 0.03, c["wood2"], 0.56, 0.19) + [
        rbox("Body", (1.3, 0.88, 0.5), c["wood"], (0, 0.52, 0), 0.02),
        rbox("Top", (1.36, 0.04, 0.54), c["wood2"], (0, 0.98, 0), 0.015)]
    for i in range(3):
        y = 0.24 + i * 0.27
        parts.append(rbox("Drawer%d" % i, (1.2, 0.24, 0.03), c["wood2"], (0, y, -0.255), 0.012))
        parts.append(bar_handle("Knob%d" % i, 0.24, "#d4af37", (0, y, -0.27)))
    return parts


def tv_stand(c):
    return legs(0.08, 0.025, c["wood2"], 0.72, 0.17) + [
        rbox("Stand", (1.6, 0.42, 0.45), c["wood2"], (0, 0.29, 0), 0.025),
        rbox("DoorL", (0.76, 0.34, 0.02), c["wood"], (-0.39, 0.29, -0.226), 0.01),
        rbox("DoorR", (0.76, 0.34, 0.02), c["wood"], (0.39, 0.29, -0.226), 0.01),
        bar_handle("HandleL", 0.16, "#c9ccd1", (-0.12, 0.36, -0.236)),
        bar_handle("HandleR", 0.16, "#c9ccd1", (0.12, 0.36, -0.236)),
        rbox("Foot", (0.36, 0.03, 0.2), "#333840", (0, 0.515, 0.05), 0.012),
        rbox("Neck", (0.08, 0.12, 0.04), "#333840", (0, 0.58, 0.07), 0.01),
        rbox("Screen", (1.4, 0.82, 0.06), "#1c1f24", (0, 0.98, 0.05), 0.025),
        rbox("Glass", (1.32, 0.74, 0.01), "", (0, 0.98, 0.018), 0.01, material="gen:lit:#2e4a66"),
        # A glint across the dark screen, so it reads as glass.
        shape("Shine", "TvShine", lambda: meshgen.extrude([(-0.2, -0.36), (0.02, -0.36), (0.3, 0.36), (0.08, 0.36)],
                                                          0.002), "", pos=(0.1, 0.98, 0.011),
              material="gen:transparent:#ffffff22")]


def fridge(c):
    return [rbox("Body", (0.8, 1.84, 0.7), c["appliance"], (0, 0.97, 0), 0.05, steps=3),
            rbox("Plinth", (0.72, 0.06, 0.6), "#5c646b", (0, 0.03, 0.02), 0.01),
            rbox("Split", (0.78, 0.012, 0.02), "#9aa4ab", (0, 1.25, -0.35), 0.004),
            bar_handle("Handle", 0.4, "#8e99a3", (0.3, 1.5, -0.35), vertical=True),
            bar_handle("Handle2", 0.4, "#8e99a3", (0.3, 0.8, -0.35), vertical=True)]


def counter(c):
    return [rbox("Plinth", (2.36, 0.08, 0.6), "#4f4a45", (0, 0.04, 0.02), 0.01),
            rbox("Body", (2.4, 0.84, 0.65), c["cabinet"], (0, 0.5, 0), 0.015),
            rbox("Top", (2.45, 0.05, 0.7), c["stone"], (0, 0.925, 0), 0.015),
            rbox("Sink", (0.6, 0.012, 0.4), "#7f8a92", (0.5, 0.948, 0), 0.02),
            rbox("SinkRim", (0.66, 0.008, 0.46), "#b0b8bf", (0.5, 0.951, 0), 0.025),
            shape("Tap", "CounterTap", lambda: meshgen.merged(
                meshgen.rounded_cylinder(0.03, 0.03, bevel=0.01, segments=16),
                meshgen.cylinder(0.014, 0.2, 12),
                meshgen.capsule(0.012, 0.17, 12, 3).moved((0, 0.19, 0), rot=(-90, 0, 0))),
                "#b0b8bf", pos=(0.5, 0.95, 0.22)),
            rbox("Door1", (0.55, 0.66, 0.02), c["wood2"], (-0.6, 0.42, -0.33), 0.01),
            rbox("Door2", (0.55, 0.66, 0.02), c["wood2"], (0.0, 0.42, -0.33), 0.01),
            rbox("Door3", (0.55, 0.66, 0.02), c["wood2"], (0.6, 0.42, -0.33), 0.01),
            rbox("Drawer1", (1.7, 0.1, 0.02), c["wood2"], (0, 0.83, -0.33), 0.01),
            bar_handle("Handle1", 0.14, "#c9ccd1", (-0.4, 0.66, -0.34), vertical=True),
            bar_handle("Handle2", 0.14, "#c9ccd1", (-0.2, 0.66, -0.34), vertical=True),
            bar_handle("Handle3", 0.14, "#c9ccd1", (0.4, 0.66, -0.34), vertical=True),
            # A kettle and a board rather than a microwave: a room's microwave is a task.
            shape("Kettle", "Kettle", kettle_mesh, c["accent2"], pos=(-0.75, 0.95, 0.08)),
            rbox("Board", (0.42, 0.025, 0.28), c["wood"], (-0.25, 0.962, 0.05), 0.008, rot=(0, 8, 0))]


def kettle_mesh():
    body = meshgen.lathe([(0.0, 0.0), (0.1, 0.0), (0.11, 0.03), (0.1, 0.16), (0.06, 0.21), (0.0, 0.21)], 20, caps=False)
    knob = meshgen.sphere(0.02, 8, 4).moved((0, 0.22, 0))
    spout = meshgen.capsule(0.018, 0.12, 8, 2).moved((0.09, 0.06, 0), rot=(0, 0, -55))
    handle = meshgen.lathe([(0.07, -0.01), (0.085, -0.01), (0.085, 0.01), (0.07, 0.01)], 16, caps=False).moved(
        (-0.02, 0.2, 0), rot=(90, 0, 0))
    return meshgen.merged(body, knob, spout, handle)


def curtain_mesh(width, height, folds):
    base = meshgen.sheet(width, height, folds * 4, 2)
    return base.with_positions(lambda p, uv: (p[0], p[1], 0.025 * math.sin(uv[0] * folds * 2 * math.pi)))


def hill_mesh(width, height, depth=0.003):
    """Rolling hills on a flat base at y = 0, `width` across, as a thin slab."""
    top = [(width / 2 - width * i / 16,
            height * (0.55 + 0.3 * math.sin(i / 16 * math.pi * 1.6 + 0.4) + 0.15 * math.sin(i / 16 * math.pi * 5)))
           for i in range(17)]
    return meshgen.extrude([(-width / 2, 0.0), (width / 2, 0.0)] + top, depth)


def cloud_mesh():
    return meshgen.merged(meshgen.sphere(1, 16, 6, squash=(0.12, 0.05, 0.003)),
                          meshgen.sphere(1, 16, 6, squash=(0.08, 0.06, 0.003)).moved((0.05, 0.03, -0.001)))


def clock(c):
    marks = meshgen.merged(*[meshgen.rounded_box((0.012, 0.04 if i % 3 == 0 else 0.022, 0.006), radius=0.002, steps=1)
                             .moved((0, 0.2, 0)).moved(rot=(0, 0, i * 30)) for i in range(12)])
    return [shape("Face", "ClockFace", lambda: meshgen.rounded_cylinder(0.25, 0.03, bevel=0.006, segments=40)
                  .moved((0, 0, 0), rot=(90, 0, 0)), "#fdfdfd", pos=(0, 0, 0.015)),
            shape("Rim", "ClockRim", lambda: meshgen.lathe(
                [(0.245, -0.02), (0.29, -0.02), (0.3, 0.0), (0.29, 0.03), (0.245, 0.03)], 40, caps=False)
                .moved(rot=(-90, 0, 0)), c["wood2"], pos=(0, 0, 0.01)),
            shape("Marks", "ClockMarks", lambda: marks, "#33404f", pos=(0, 0, -0.02)),
            rbox("Hour", (0.022, 0.14, 0.008), "#222222", (0.05, 0.04, -0.03), 0.006, rot=(0, 0, -50)),
            rbox("Minute", (0.016, 0.2, 0.008), "#222222", (-0.02, 0.08, -0.036), 0.005, rot=(0, 0, 15)),
            shape("Pin", "ClockPin", lambda: meshgen.sphere(0.014, 10, 5), "#c0392b", pos=(0, 0, -0.04))]
