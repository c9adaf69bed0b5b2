"""Floor textures: one repeat each, light enough that a material's colour tints it (one plank texture
serves oak, walnut and ash). Planks run along the texture's x, which the floor lays toward the back
wall."""

import math
import random

from .painter import Canvas, shade


def planks(s, seed, rows=8, lengths=(0.5, 0.75, 1.0)):
    """Boards `s / rows` wide with staggered butt joints, each a tone of its own with grain."""
    rnd = random.Random(seed)
    c = Canvas(s, s, "#e9dcc8")
    h = s / rows
    tones = ["#f1e4d0", "#e6d6bd", "#ecdcc4", "#dfcdb2", "#f4e9d8", "#e2d1b8"]
    for r in range(rows):
        y0, y1 = r * h, (r + 1) * h
        x = rnd.uniform(0, s)
        start = x
        while x < start + s - 1:
            length = min(rnd.choice(lengths) * s, start + s - x)
            c.box(x, y0, x + length, y1, rnd.choice(tones))
            c.grain(rnd.randrange(1 << 30), 0.07, (int(x), int(y0), int(x + length), int(y1)), levels=3)
            c.box(x, y0, x + 2, y1, "#a8957a")  # the joint at its end
            x += length
        c.box(0, y0, s, y0 + 2, "#9d8a70")
    return c


def chevron(s, seed, columns=4, boards=8):
    """Boards cut square laid at 45 degrees, a column of them leaning each way in turn."""
    rnd = random.Random(seed)
    c = Canvas(s, s, "#e9dcc8")
    w = s / columns
    p = s / boards
    tones = ["#f1e4d0", "#e6d6bd", "#ecdcc4", "#dfcdb2", "#f4e9d8", "#e2d1b8"]
    table = [[rnd.choice(tones) for _ in range(boards)] for _ in range(columns)]
    R, G, B = c.r, c.g, c.b
    from .painter import rgb
    table = [[rgb(t) for t in col] for col in table]
    joint = rgb("#a08c72")
    for y in range(s):
        for x in range(s):
            col = int(x // w)
            lx = x - col * w
            # Columns alternate the way their boards lean.
            k = (y + (lx if col % 2 == 0 else w - lx)) / p
            i = y * s + x
            if lx < 1.5 or (k - math.floor(k)) * p < 1.5:
                R[i], G[i], B[i] = joint
            else:
                R[i], G[i], B[i] = table[col][int(math.floor(k)) % boards]
    c.grain(seed, 0.05, levels=3, scale=(2.0, 1.0))
    return c


def squares(s, n):
    """(i, j, x0, y0, side) of an n x n grid of squares across a tile s pixels wide."""
    q = s / n
    return [(i, j, i * q, j * q, q) for i in range(n) for j in range(n)]


def parquet(s, seed, count=4, slats=3):
    """Squares of short slats, each square turned across its neighbours."""
    rnd = random.Random(seed)
    c = Canvas(s, s, "#e9dcc8")
    tones = ["#f1e4d0", "#e6d6bd", "#ecdcc4", "#dfcdb2", "#f4e9d8"]
    for i, j, x0, y0, q in squares(s, count):
        for k in range(slats):
            col = rnd.choice(tones)
            if (i + j) % 2 == 0:
                c.box(x0, y0 + k * q / slats, x0 + q, y0 + (k + 1) * q / slats, col)
                c.box(x0, y0 + k * q / slats, x0 + q, y0 + k * q / slats + 1.5, "#a8957a")
            else:
                c.box(x0 + k * q / slats, y0, x0 + (k + 1) * q / slats, y0 + q, col)
                c.box(x0 + k * q / slats, y0, x0 + k * q / slats + 1.5, y0 + q, "#a8957a")
        c.box(x0, y0, x0 + q, y0 + 2, "#98866c")
        c.box(x0, y0, x0 + 2, y0 + q, "#98866c")
    c.grain(seed + 1, 0.05, levels=3)
    return c


def checker(s, seed, light="#f6f2ea", dark="#d8cfc0", cells=4, diagonal=False):
    """Stone tiles in two tones with grout between, square or laid on the diagonal."""
    rnd = random.Random(seed)
    c = Canvas(s, s, light)
    q = s / cells
    grout = shade(dark, -0.18)
    from .painter import rgb
    lt, dk, gr = rgb(light), rgb(dark), rgb(grout)
    R, G, B = c.r, c.g, c.b
    jitter = {}
    for y in range(s):
        for x in range(s):
            if diagonal:
                u, v = (x + y) / (q * math.sqrt(2)) * math.sqrt(2) / 2, (y - x) / (q * math.sqrt(2)) * math.sqrt(2) / 2
            else:
                u, v = x / q, y / q
            iu, iv = math.floor(u), math.floor(v)
            fu, fv = u - iu, v - iv
            edge = min(fu, 1 - fu, fv, 1 - fv) * q * (math.sqrt(2) if diagonal else 1)
            i = y * s + x
            if edge < 1.2:
                R[i], G[i], B[i] = gr
                continue
            # Tiles a repeat apart share their tone, so the repeat has no seam.
            key = ((iu + iv) % cells, (iu - iv) % cells) if diagonal else (iu % cells, iv % cells)
            if key not in jitter:
                jitter[key] = rnd.uniform(-6, 6)
            base = dk if (iu + iv) % 2 else lt
            j = jitter[key] if edge > 3 else jitter[key] - 8
            R[i], G[i], B[i] = base[0] + j, base[1] + j, base[2] + j
    return c


def hexes(s, seed, light="#f8f6f1", accents=("#cfe3da", "#a9cfc0"), grout="#c9c3b8"):
    """Small hexagonal tiles, a few in a colour; four across a repeat, the repeat a little tall so
    that the rows close up (the material's scale makes them regular again)."""
    rnd = random.Random(seed)
    c = Canvas(s, s, light)
    n = 8
    w = s / n  # across one tile, flat to flat
    rows = 8
    hgt = s / rows  # from one row to the next
    from .painter import rgb
    table = {}
    gr = rgb(grout)
    R, G, B = c.r, c.g, c.b
    for y in range(s):
        for x in range(s):
            best, second, key = 1e9, 1e9, None
            row = int(y // hgt)
            for rr in (row - 1, row, row + 1):
                off = w / 2 if rr % 2 else 0
                cy = (rr + 0.5) * hgt
                col = int((x - off) // w)
                for cc in (col - 1, col, col + 1):
                    cx = (cc + 0.5) * w + off
                    d = math.hypot((x - cx) / w, (y - cy) / hgt * 0.85)
                    if d < best:
                        best, second, key = d, best, (cc % n, rr % rows)
                    elif d < second:
                        second = d
            i = y * s + x
            if (second - best) * w < 1.6:
                R[i], G[i], B[i] = gr
                continue
            if key not in table:
                pick = rnd.random()
                table[key] = rgb(accents[0] if pick < 0.14 else accents[1] if pick < 0.2 else light)
            R[i], G[i], B[i] = table[key]
    return c


def terracotta(s, seed, cells=4):
    """Square clay tiles, each its own warm tone, with pale grout."""
    rnd = random.Random(seed)
    c = Canvas(s, s, "#e6ddd0")
    tones = ["#f3e6d9", "#ecd9c6", "#f6ece2", "#e8d3bf", "#efe0cf"]
    for _, _, x0, y0, q in squares(s, cells):
        c.rect(x0 + 2, y0 + 2, x0 + q - 2, y0 + q - 2, rnd.choice(tones), radius=3)
    return c


def wall_tiles(s, rows=4):
    """Glazed wall tiles twice as wide as high in a brick bond, a sheen along each one's top."""
    c = Canvas(s, s, "#d9d6cf")
    h = s / rows
    w = h * 2
    for r in range(rows):
        off = w / 2 if r % 2 else 0
        for i in range(-1, int(s / w) + 1):
            x0, y0 = off + i * w + 1.5, r * h + 1.5
            c.rect(x0, y0, x0 + w - 3, y0 + h - 3, "#f7f6f2", radius=2.5)
            c.rect(x0 + 4, y0 + 3, x0 + w - 7, y0 + 7, "#ffffff", radius=2)
    return c


# name: (texture file, painter) -- tinted per material by its colour.
FLOOR_TEXTURES = {
    "Planks": lambda: planks(512, 3),
    "WidePlanks": lambda: planks(512, 5, rows=6, lengths=(1.0,)),
    "Chevron": lambda: chevron(512, 7),
    "Parquet": lambda: parquet(512, 9),
    "Checker": lambda: checker(512, 11, diagonal=True),
    "Hex": lambda: hexes(512, 13),  # laid with 1.155 (2 / sqrt 3) times the repeats across v
    "Terracotta": lambda: terracotta(512, 15),
}
