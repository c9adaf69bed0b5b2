"""Pictures for the frames on the walls and the patterns of the rugs, each drawn into its cell of one
atlas, so that every frame shares one material and every rug another."""

import math

from .painter import Canvas, mix, shade


# ---------------------------------------------------------------- art (cells of ART_CELL square)

def art_landscape(s):
    c = Canvas(s, s, "#bfe0ee", wrap=False)
    for i in range(6):
        c.box(0, i * s * 0.08, s, (i + 1) * s * 0.08, mix("#a9d4ea", "#f4e3c8", i / 6))
    c.box(0, s * 0.48, s, s, "#f4e3c8")
    c.circle(s * 0.68, s * 0.34, s * 0.09, "#f6c65b")
    for k, (col, base, amp, ph) in enumerate((("#9cc59a", 0.62, 0.07, 0.3), ("#6fa77a", 0.72, 0.06, 1.7),
                                               ("#4f8a64", 0.84, 0.05, 3.1))):
        pts = [(x * s / 24, s * (base + amp * math.sin(x / 24 * 6.28 * (1 + k * 0.4) + ph))) for x in range(25)]
        c.polygon(pts + [(s, s * 1.05), (0, s * 1.05)], col)
    return c


def art_arches(s):
    c = Canvas(s, s, "#f3e7d7", wrap=False)
    cols = ["#d9825b", "#f0c27b", "#8fae8b", "#f3e7d7"]
    for i, col in enumerate(cols):
        r = s * (0.36 - i * 0.09)
        c.circle(s * 0.5, s * 0.62, r, col)
        c.box(s * 0.5 - r, s * 0.62, s * 0.5 + r, s * 0.85, col)
    c.box(0, s * 0.85, s, s, "#f3e7d7")
    c.circle(s * 0.76, s * 0.2, s * 0.06, "#c8553d")
    return c


def art_leaf(s):
    c = Canvas(s, s, "#f4efe4", wrap=False)
    c.line(s * 0.5, s * 0.92, s * 0.5, s * 0.3, s * 0.015, "#3d7a55")
    for i in range(6):
        y = s * (0.78 - i * 0.09)
        size = s * (0.26 - i * 0.025)
        c.leaf(s * 0.5, y, size, size * 0.42, -145, "#4f9467" if i % 2 else "#3d7a55")
        c.leaf(s * 0.5, y, size, size * 0.42, -35, "#4f9467" if i % 2 == 0 else "#3d7a55")
    c.leaf(s * 0.5, s * 0.3, s * 0.14, s * 0.06, -90, "#4f9467")
    return c


def art_circles(s):
    c = Canvas(s, s, "#efe8dc", wrap=False)
    c.rect(s * 0.14, s * 0.55, s * 0.86, s * 0.62, "#2d3e50")
    c.circle(s * 0.38, s * 0.4, s * 0.2, "#e76f51")
    c.circle(s * 0.62, s * 0.48, s * 0.16, "#2a9d8f", alpha=0.9)
    c.circle(s * 0.55, s * 0.74, s * 0.08, "#e9c46a")
    return c


def art_sea(s):
    c = Canvas(s, s, "#d8eef6", wrap=False)
    c.box(0, s * 0.55, s, s, "#4d8fb8")
    for i in range(4):
        y = s * (0.62 + i * 0.09)
        for x in range(0, s, 4):
            c.circle(x, y + math.sin(x / s * 6.28 * 3 + i) * s * 0.012, 1.6, "#8fc1dd")
    c.polygon([(s * 0.5, s * 0.22), (s * 0.5, s * 0.5), (s * 0.3, s * 0.5)], "#ffffff")
    c.polygon([(s * 0.53, s * 0.28), (s * 0.53, s * 0.5), (s * 0.66, s * 0.5)], "#f4a261")
    c.polygon([(s * 0.28, s * 0.52), (s * 0.7, s * 0.52), (s * 0.62, s * 0.58), (s * 0.35, s * 0.58)], "#8a5a3c")
    c.circle(s * 0.2, s * 0.2, s * 0.05, "#f6c65b")
    return c


def art_mountains(s):
    c = Canvas(s, s, "#2f4b6e", wrap=False)
    c.box(0, s * 0.5, s, s, "#3b5f86")
    c.circle(s * 0.72, s * 0.22, s * 0.07, "#f6e7b0")
    for base, peak, x, w, col in ((0.95, 0.3, 0.35, 0.45, "#a7bed3"), (0.95, 0.42, 0.7, 0.4, "#7f9cb8")):
        c.polygon([(s * (x - w), s * base), (s * x, s * peak), (s * (x + w), s * base)], col)
        c.polygon([(s * (x - w * 0.25), s * (peak + (base - peak) * 0.25)), (s * x, s * peak),
                   (s * (x + w * 0.25), s * (peak + (base - peak) * 0.25))], "#f4f6f8")
    c.box(0, s * 0.88, s, s, "#5b7d6a")
    return c


def art_rainbow(s):
    c = Canvas(s, s, "#fbf1e6", wrap=False)
    for i, col in enumerate(["#e76f51", "#f4a261", "#e9c46a", "#8ab17d", "#6fa8c7"]):
        r = s * (0.38 - i * 0.06)
        c.ring(s * 0.5, s * 0.7, r - s * 0.03, s * 0.055, col)
    c.box(0, s * 0.7, s, s, "#fbf1e6")
    for x in (0.2, 0.8):
        c.circle(s * x, s * 0.71, s * 0.07, "#ffffff")
        c.circle(s * (x + 0.06), s * 0.69, s * 0.05, "#ffffff")
    return c


def art_blocks(s):
    c = Canvas(s, s, "#f2ece2", wrap=False)
    c.rect(s * 0.12, s * 0.12, s * 0.55, s * 0.5, "#e9c46a")
    c.rect(s * 0.45, s * 0.38, s * 0.88, s * 0.7, "#264653", alpha=0.92)
    c.rect(s * 0.2, s * 0.6, s * 0.5, s * 0.88, "#e76f51")
    c.line(s * 0.1, s * 0.93, s * 0.9, s * 0.07, 2.5, "#2b2b2b")
    return c


ART = [art_landscape, art_arches, art_leaf, art_circles, art_sea, art_mountains, art_rainbow, art_blocks]
ART_NAMES = ["Landscape", "Arches", "Leaf", "Circles", "Sea", "Mountains", "Rainbow", "Blocks"]
ART_CELL = 256
ART_COLUMNS = 4


# ---------------------------------------------------------------- rugs

RUG_W, RUG_H = 384, 256  # a rectangular rug's cell: the rug is half as long again as it is wide
ROUND_CELL = 256


def rug_medallion(w, h):
    """A classic rug: a field of small flowers in rows, a round medallion of petals, quarter medallions
    in the corners and a border of bands with a running line of dots."""
    red, navy, cream, gold = "#a8403a", "#27395a", "#f1e3c8", "#e2b56a"
    c = Canvas(w, h, navy, wrap=False)
    c.rect(8, 8, w - 8, h - 8, cream, radius=3)
    c.rect(14, 14, w - 14, h - 14, navy, radius=2)
    for i in range(30):
        x = 20 + i * (w - 40) / 29
        for y in (11, h - 11):
            c.circle(x, y, 2.2, red if i % 2 else gold)
    for i in range(20):
        y = 20 + i * (h - 40) / 19
        for x in (11, w - 11):
            c.circle(x, y, 2.2, red if i % 2 else gold)
    c.rect(26, 26, w - 26, h - 26, red, radius=2)
    for gx in range(10):
        for gy in range(6):
            c.petals(40 + gx * (w - 80) / 9, 40 + gy * (h - 80) / 5, 6, 4, shade(red, 0.25), angle=45)
    cx, cy = w / 2, h / 2
    c.circle(cx, cy, 64, cream)
    c.circle(cx, cy, 57, navy)
    c.petals(cx, cy, 48, 8, red, centre=gold)
    c.petals(cx, cy, 26, 8, cream, angle=22.5)
    c.circle(cx, cy, 9, navy)
    for x, y in ((26, 26), (w - 26, 26), (26, h - 26), (w - 26, h - 26)):
        c.circle(x, y, 34, cream)
        c.circle(x, y, 28, navy)
        c.petals(x, y, 20, 6, gold)
    for box in ((0, 0, w, 8), (0, h - 8, w, h), (0, 0, 8, h), (w - 8, 0, w, h)):
        c.rect(*box, navy)
    return c


def rug_kilim(w, h):
    """Woven bands of zigzags and diamonds across a cream ground."""
    c = Canvas(w, h, "#efe4d0", wrap=False)
    bands = [(0.08, "#c8553d"), (0.22, "#2d6a8f"), (0.5, "#e0a043"), (0.78, "#2d6a8f"), (0.92, "#c8553d")]
    for v, col in bands:
        y = v * h
        c.box(0, y - 5, w, y + 5, col)
        if v in (0.22, 0.78):
            for i in range(12):
                x = i * w / 12
                c.polygon([(x, y + 8), (x + w / 24, y + 22), (x + w / 12, y + 8)], "#c8553d")
                c.polygon([(x, y - 8), (x + w / 24, y - 22), (x + w / 12, y - 8)], "#c8553d")
    for i in range(6):
        x = (i + 0.5) * w / 6
        c.polygon([(x - 20, h * 0.5), (x, h * 0.5 - 26), (x + 20, h * 0.5), (x, h * 0.5 + 26)], "#3d7a63")
        c.polygon([(x - 8, h * 0.5), (x, h * 0.5 - 11), (x + 8, h * 0.5), (x, h * 0.5 + 11)], "#efe4d0")
    for x in range(0, w, 6):  # fringe
        c.box(x, 0, x + 3, 4, "#f7f0e2")
        c.box(x, h - 4, x + 3, h, "#f7f0e2")
    return c


def rug_trellis(w, h):
    """A soft cream rug with a dark lattice, a band round it."""
    c = Canvas(w, h, "#f4eee4", wrap=False)
    step = 48
    for i in range(-4, 14):
        x = i * step
        for j in range(6):
            y = j * step
            c.line(x, y, x + step / 2, y + step / 2, 3, "#5a5048")
            c.line(x + step / 2, y + step / 2, x, y + step, 3, "#5a5048")
            c.line(x + step, y, x + step / 2, y + step / 2, 3, "#5a5048")
            c.line(x + step / 2, y + step / 2, x + step, y + step, 3, "#5a5048")
    c.rect(0, 0, w, 12, "#d9cbb6")
    c.rect(0, h - 12, w, h, "#d9cbb6")
    c.rect(0, 0, 12, h, "#d9cbb6")
    c.rect(w - 12, 0, w, h, "#d9cbb6")
    return c


def rug_stripes(w, h):
    """Broad stripes of colour along the rug with a thin line between, like a cotton runner."""
    c = Canvas(w, h, "#f3ece0", wrap=False)
    cols = ["#8fb3c9", "#f3ece0", "#e8b86b", "#f3ece0", "#d98c6a", "#f3ece0", "#8fb3c9"]
    bh = h / len(cols)
    for i, col in enumerate(cols):
        c.box(0, i * bh, w, (i + 1) * bh, col)
        c.box(0, i * bh - 1, w, i * bh + 1, "#6b6157")
    for x in range(0, w, 6):
        c.box(x, 0, x + 3, 5, "#fbf7f0")
        c.box(x, h - 5, x + 3, h, "#fbf7f0")
    return c


def round_rings(s):
    """Rings of colour out from the middle, braided at the rim."""
    c = Canvas(s, s, "#f3ece0", wrap=False)
    cols = ["#d98c6a", "#f3ece0", "#e8c27a", "#f3ece0", "#8fb39a", "#f3ece0", "#d98c6a"]
    for i, col in enumerate(cols):
        c.circle(s / 2, s / 2, s * (0.5 - i * 0.065), col)
    for i in range(48):
        a = 2 * math.pi * i / 48
        c.circle(s / 2 + math.cos(a) * s * 0.47, s / 2 + math.sin(a) * s * 0.47, 2.2, "#f3ece0")
    return c


def round_flower(s):
    """A pale rug with a big flower of petals."""
    c = Canvas(s, s, "#f6efe6", wrap=False)
    c.ring(s / 2, s / 2, s * 0.46, 6, "#c98f9e")
    c.petals(s / 2, s / 2, s * 0.33, 8, "#efc9cf", centre="#e5a35a")
    c.petals(s / 2, s / 2, s * 0.18, 8, "#dc9aa8", angle=22.5)
    c.circle(s / 2, s / 2, s * 0.07, "#e5a35a")
    return c


def round_dots(s):
    """Sage with a ring of cream dots, a cream middle."""
    c = Canvas(s, s, "#9cb89b", wrap=False)
    c.circle(s / 2, s / 2, s * 0.3, "#f2ecdf")
    c.circle(s / 2, s / 2, s * 0.22, "#9cb89b")
    for ring, n, r in ((0.4, 18, 7), (0.12, 6, 5)):
        for i in range(n):
            a = 2 * math.pi * (i + 0.5) / n
            c.circle(s / 2 + math.cos(a) * s * ring, s / 2 + math.sin(a) * s * ring, r, "#f2ecdf")
    return c


RECT_RUGS = [rug_medallion, rug_kilim, rug_trellis, rug_stripes]
RECT_RUG_NAMES = ["Medallion", "Kilim", "Trellis", "Stripes"]
ROUND_RUGS = [round_rings, round_flower, round_dots]
ROUND_RUG_NAMES = ["Rings", "Flower", "Dots"]
RUG_ATLAS = (768, 768)  # two rectangular cells a row for two rows, then the round ones in a row


def rug_cell(kind, index):
    """(x0, y0, w, h) in atlas pixels, rows from the top, of a rug's cell."""
    if kind == "rect":
        return ((index % 2) * RUG_W, (index // 2) * RUG_H, RUG_W, RUG_H)
    return (index * ROUND_CELL, 2 * RUG_H, ROUND_CELL, ROUND_CELL)
