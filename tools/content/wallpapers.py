"""Wallpaper patterns: one repeat each, drawn on a tile that wraps. Every pattern takes the tile's
size and three colours: the paper, the ink of its motif and a second, softer ink."""

import math
import random

from .painter import Canvas, mix, shade


def regency(s, paper, ink, ink2):
    """Wide bands of two tones parted by a pair of pinstripes."""
    c = Canvas(s, s, paper)
    c.box(s * 0.5, 0, s, s, mix(paper, ink, 0.25))
    for x in (s * 0.47, s * 0.53, s * 0.97, s * 1.03):
        c.box(x - 1.5, 0, x + 1.5, s, ink)
    for x in (s * 0.25, s * 0.75):
        c.box(x - 0.5, 0, x + 0.5, s, mix(paper, ink2, 0.5))
    return c


def damask(s, paper, ink, ink2):
    """A medallion of leaves and petals on a half-drop, a small rosette between."""
    c = Canvas(s, s, paper)
    for cx, cy in ((s * 0.25, s * 0.25), (s * 0.75, s * 0.75)):
        for a in (-90, 90):
            c.leaf(cx, cy, s * 0.2, s * 0.09, a, ink)
        for a in (-35, -145, 35, 145):
            c.leaf(cx, cy, s * 0.16, s * 0.07, a, ink)
        c.ellipse(cx, cy, s * 0.065, s * 0.09, paper)
        c.petals(cx, cy, s * 0.07, 6, ink, paper)
    for cx, cy in ((s * 0.75, s * 0.25), (s * 0.25, s * 0.75)):
        c.petals(cx, cy, s * 0.05, 4, mix(paper, ink2, 0.7), angle=45)
        c.circle(cx, cy, s * 0.012, ink)
    return c


def trellis(s, paper, ink, ink2):
    """An ogee lattice: two waving lines that cross, a bud where they meet."""
    c = Canvas(s, s, paper)
    n = 48
    for phase in (0.0, 0.5):
        pts = [(s * (phase + 0.18 * math.sin(2 * math.pi * i / n) + 0.25), s * i / n) for i in range(n + 1)]
        mirrored = [(s * (phase + 0.75) - (x - s * (phase + 0.25)), y) for x, y in pts]
        for line in (pts, mirrored):
            for (x0, y0), (x1, y1) in zip(line, line[1:]):
                c.line(x0, y0, x1, y1, s * 0.018, ink)
    for cx, cy in ((s * 0.5, 0), (0, 0), (s * 0.5, s * 0.5), (0, s * 0.5)):
        c.circle(cx + s * 0.25, cy + s * 0.25, s * 0.035, mix(paper, ink2, 0.8))
    for cx, cy in ((s * 0.25, 0), (s * 0.75, s * 0.5), (s * 0.25, s * 0.5), (s * 0.75, 0)):
        c.circle(cx, cy, s * 0.025, ink)
    return c


def botanical(s, paper, ink, ink2):
    """Sprigs of leaves, two to a repeat, leaning opposite ways."""
    c = Canvas(s, s, paper)
    for cx, cy, lean, col in ((s * 0.27, s * 0.8, -12, ink), (s * 0.77, s * 0.3, 14, mix(ink, ink2, 0.5))):
        a = math.radians(-90 + lean)
        tip = (cx + math.cos(a) * s * 0.4, cy + math.sin(a) * s * 0.4)
        c.line(cx, cy, tip[0], tip[1], s * 0.012, col)
        for i in range(5):
            t = 0.15 + 0.18 * i
            px, py = cx + (tip[0] - cx) * t, cy + (tip[1] - cy) * t
            size = s * (0.15 - 0.018 * i)
            c.leaf(px, py, size, size * 0.42, -90 + lean - 50, col)
            c.leaf(px, py, size, size * 0.42, -90 + lean + 50, col)
        c.leaf(tip[0], tip[1], s * 0.07, s * 0.035, -90 + lean, col)
    return c


def diamonds(s, paper, ink, ink2):
    """A harlequin of two tones, a thin line round each diamond and a dot where four meet."""
    c = Canvas(s, s, paper)
    h = s / 2
    c.polygon([(h, 0), (s, h), (h, s), (0, h)], mix(paper, ink, 0.18))
    for (x0, y0), (x1, y1) in (((0, h), (h, 0)), ((h, 0), (s, h)), ((s, h), (h, s)), ((h, s), (0, h))):
        c.line(x0, y0, x1, y1, 1.6, mix(paper, ink, 0.7))
    for x, y in ((0, 0), (h, h)):
        c.circle(x, y, s * 0.03, ink2)
    return c


def sprigs(s, paper, ink, ink2):
    """Small five-petal flowers on a half-drop, a leaf or two at each."""
    c = Canvas(s, s, paper)
    rnd = random.Random(7)
    for cx, cy in ((s * 0.25, s * 0.25), (s * 0.75, s * 0.75), (s * 0.75, s * 0.25), (s * 0.25, s * 0.75)):
        main = (cx, cy) in ((s * 0.25, s * 0.25), (s * 0.75, s * 0.75))
        r = s * (0.085 if main else 0.05)
        a = rnd.uniform(0, 70)
        c.leaf(cx, cy, r * 2.0, r * 0.8, a + 100, shade(ink2, -0.15))
        c.leaf(cx, cy, r * 1.7, r * 0.7, a + 200, shade(ink2, -0.15))
        c.petals(cx, cy, r, 5, ink if main else mix(paper, ink, 0.6), centre=shade(paper, 0.5), angle=a)
    return c


def dots(s, paper, ink, ink2):
    """Polka dots on a half-drop with small dots between."""
    c = Canvas(s, s, paper)
    for cx, cy in ((0, 0), (s * 0.5, s * 0.5)):
        c.circle(cx + s * 0.25, cy + s * 0.25, s * 0.07, ink)
    for cx, cy in ((0, 0), (s * 0.5, s * 0.5)):
        c.circle(cx + s * 0.75, cy + s * 0.25, s * 0.025, mix(paper, ink2, 0.8))
    return c


def scallops(s, paper, ink, ink2):
    """Overlapping fish scales, each with a rim and an inner line."""
    c = Canvas(s, s, paper)
    r = s / 4
    for row in range(5):
        y = row * s / 4
        off = 0 if row % 2 == 0 else r
        for i in range(3):
            x = off + i * 2 * r
            c.circle(x, y, r * 0.98, mix(paper, ink, 0.3))
            c.circle(x, y, r * 0.88, paper)
            c.ring(x, y, r * 0.55, 1.4, mix(paper, ink2, 0.5))
    return c


def stars(s, paper, ink, ink2):
    """Scattered five-point stars and dots."""
    c = Canvas(s, s, paper)
    rnd = random.Random(11)
    spots = [(0.2, 0.2, 0.07), (0.7, 0.35, 0.05), (0.35, 0.7, 0.055), (0.85, 0.82, 0.065)]
    for u, v, r in spots:
        a0 = rnd.uniform(0, 72)
        pts = []
        for i in range(10):
            rad = r * s * (1 if i % 2 == 0 else 0.45)
            a = math.radians(a0 + 36 * i - 90)
            pts.append((u * s + math.cos(a) * rad, v * s + math.sin(a) * rad))
        c.polygon(pts, ink)
    for u, v in ((0.5, 0.1), (0.1, 0.5), (0.58, 0.6), (0.9, 0.55), (0.4, 0.95)):
        c.circle(u * s, v * s, s * 0.014, ink2)
    return c


def gingham(s, paper, ink, ink2):
    """Two sets of soft bands that cross, darker where they do, with a fine thread between."""
    c = Canvas(s, s, paper)
    q = s / 4
    for i in range(4):
        c.box(i * q, 0, i * q + q / 2, s, ink, alpha=0.35)
        c.box(0, i * q, s, i * q + q / 2, ink, alpha=0.35)
        c.box(i * q + q * 0.75 - 0.5, 0, i * q + q * 0.75 + 0.5, s, ink2, alpha=0.5)
    return c


def quatrefoil(s, paper, ink, ink2):
    """Square tiles with grout lines, each with a four-lobed motif: a painted wall tile."""
    c = Canvas(s, s, paper)
    h = s / 2
    for tx in (0, h):
        for ty in (0, h):
            cx, cy = tx + h / 2, ty + h / 2
            for a in range(4):
                ang = math.radians(90 * a)
                c.circle(cx + math.cos(ang) * h * 0.16, cy + math.sin(ang) * h * 0.16, h * 0.15, ink)
            c.circle(cx, cy, h * 0.09, paper)
            c.circle(cx, cy, h * 0.045, ink2)
            for dx, dy in ((0, 0), (h, 0), (0, h), (h, h)):
                c.circle(tx + dx, ty + dy, h * 0.1, mix(paper, ink2, 0.6))
    for x in (0, h):
        c.box(x - 1, 0, x + 1, s, shade(paper, -0.12))
        c.box(0, x - 1, s, x + 1, shade(paper, -0.12))
    return c


def lemons(s, paper, ink, ink2):
    """Fruit on a branch, a half-drop of two: for a kitchen."""
    c = Canvas(s, s, paper)
    for cx, cy, a in ((s * 0.27, s * 0.3, -20), (s * 0.77, s * 0.8, 25)):
        c.leaf(cx - s * 0.05, cy - s * 0.08, s * 0.14, s * 0.06, a - 130, ink2)
        c.leaf(cx + s * 0.02, cy - s * 0.09, s * 0.12, s * 0.05, a - 60, ink2)
        c.ellipse(cx, cy, s * 0.085, s * 0.065, ink, angle=a)
        c.ellipse(cx + s * 0.02, cy - s * 0.015, s * 0.03, s * 0.018, shade(ink, 0.45), angle=a)
    return c


def pinstripe(s, paper, ink, ink2):
    """Fine lines in a rhythm of one and two."""
    c = Canvas(s, s, paper)
    for x in (s * 0.125, s * 0.375, s * 0.625, s * 0.875):
        c.box(x - 1, 0, x + 1, s, ink)
    for x in (s * 0.0, s * 0.5):
        c.box(x - 3, 0, x - 1, s, ink2)
        c.box(x + 1, 0, x + 3, s, ink2)
    return c


def plaid(s, paper, ink, ink2):
    """A tartan: bands of two widths both ways, laid over each other."""
    c = Canvas(s, s, paper)
    for a, b, col, al in ((0.0, 0.22, ink, 0.35), (0.5, 0.58, ink, 0.35), (0.3, 0.33, ink2, 0.7),
                          (0.75, 0.76, shade(paper, 0.6), 0.8)):
        c.box(a * s, 0, b * s, s, col, alpha=al)
        c.box(0, a * s, s, b * s, col, alpha=al)
    return c


def honeycomb(s, paper, ink, ink2):
    """Outlined hexagons, a dot in every other one; four rows to a repeat, a little tall so that they
    close up in a square."""
    rx = s / (4 * math.cos(math.radians(30)))  # four across the tile
    ry = s / 6  # four rows, each 1.5 high
    c = Canvas(s, s, paper)
    for row in range(-1, 5):
        for col in range(-1, 5):
            cx = col * s / 4 + (s / 8 if row % 2 else 0)
            cy = row * s / 4
            pts = [(cx + rx * math.cos(math.radians(30 + 60 * i)), cy + ry * math.sin(math.radians(30 + 60 * i)))
                   for i in range(6)]
            for i in range(6):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 6]
                c.line(x0, y0, x1, y1, 1.8, ink)
            if (row + col) % 2 == 0:
                c.circle(cx, cy, ry * 0.18, ink2)
    return c


def chevron(s, paper, ink, ink2):
    """Zigzag bands across the paper."""
    c = Canvas(s, s, paper)
    n = 4
    for k in range(n):
        y = k * s / n
        for x0, x1 in ((0, s / 2), (s / 2, s)):
            y0 = y if x0 == 0 else y + s / 8
            y1 = y + s / 8 if x0 == 0 else y
            c.polygon([(x0, y0), (x1, y1), (x1, y1 + s / 16), (x0, y0 + s / 16)], ink if k % 2 else ink2)
    return c


# Patterns per room theme; a cycle of the level list moves each room on to the next one.
THEME_PATTERNS = {
    "living": [damask, trellis, regency, botanical, diamonds],
    "bedroom": [sprigs, dots, scallops, stars, trellis],
    "kitchen": [quatrefoil, gingham, lemons, diamonds, dots],
    "study": [pinstripe, plaid, honeycomb, chevron, damask],
}
