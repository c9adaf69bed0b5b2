"""A small 2D painter for the room textures: shapes with soft edges on a tile that wraps, so that a
pattern repeats without seams, and a writer that stores the few colours they use as an indexed PNG."""

import math
import os
import random
import struct
import zlib

from .writer import ROOT


def rgb(c):
    """(r, g, b) floats 0..255 of "#rrggbb"."""
    c = c.lstrip("#")
    return tuple(float(int(c[i:i + 2], 16)) for i in (0, 2, 4))


def shade(c, k):
    """A colour `k` of the way to white (k > 0) or to black (k < 0)."""
    r = rgb(c) if isinstance(c, str) else c
    t = (255.0, 255.0, 255.0) if k > 0 else (0.0, 0.0, 0.0)
    k = abs(k)
    return "#%02x%02x%02x" % tuple(int(round(r[i] + (t[i] - r[i]) * k)) for i in range(3))


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Canvas:
    """w x h pixels, row 0 at the top; shapes wrap around the edges (the tile repeats), or with
    `wrap` false are cut there (a picture)."""

    def __init__(self, w, h, color, wrap=True):
        self.w, self.h, self.wrap = w, h, wrap
        r, g, b = rgb(color)
        self.r, self.g, self.b = [r] * (w * h), [g] * (w * h), [b] * (w * h)

    def _paint(self, x0, y0, x1, y1, coverage, color, alpha=1.0):
        """Blends `color` over the box [x0, x1) x [y0, y1) (pixels, may pass the edges) where
        coverage(x, y) of each pixel's middle says how much of it the shape covers."""
        cr, cg, cb = rgb(color)
        w, h = self.w, self.h
        R, G, B = self.r, self.g, self.b
        y0, y1, x0, x1 = math.floor(y0), math.ceil(y1), math.floor(x0), math.ceil(x1)
        if not self.wrap:
            y0, y1, x0, x1 = max(0, y0), min(h, y1), max(0, x0), min(w, x1)
        for py in range(y0, y1):
            row = (py % h) * w
            y = py + 0.5
            for px in range(x0, x1):
                a = coverage(px + 0.5, y)
                if a <= 0:
                    continue
                a = min(1.0, a) * alpha
                i = row + px % w
                R[i] += (cr - R[i]) * a
                G[i] += (cg - G[i]) * a
                B[i] += (cb - B[i]) * a

    def sdf(self, box, dist, color, alpha=1.0, soft=0.7):
        """A shape from its signed distance in pixels (< 0 inside) over a bounding box."""
        def cov(x, y):
            d = dist(x, y)
            return 0.5 - d / (2 * soft) if d < soft else 0.0
        x0, y0, x1, y1 = box
        self._paint(x0 - 2, y0 - 2, x1 + 2, y1 + 2, cov, color, alpha)

    def circle(self, cx, cy, r, color, alpha=1.0):
        self.sdf((cx - r, cy - r, cx + r, cy + r), lambda x, y: math.hypot(x - cx, y - cy) - r, color, alpha)

    def ring(self, cx, cy, r, width, color, alpha=1.0):
        self.sdf((cx - r - width, cy - r - width, cx + r + width, cy + r + width),
                 lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, color, alpha)

    def ellipse(self, cx, cy, rx, ry, color, angle=0.0, alpha=1.0):
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        m = min(rx, ry)

        def dist(x, y):
            dx, dy = x - cx, y - cy
            u, v = dx * c + dy * s, -dx * s + dy * c
            return (math.hypot(u / rx, v / ry) - 1) * m
        e = max(rx, ry)
        self.sdf((cx - e, cy - e, cx + e, cy + e), dist, color, alpha)

    def rect(self, x0, y0, x1, y1, color, radius=0.0, alpha=1.0):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

        def dist(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
        self.sdf((x0, y0, x1, y1), dist, color, alpha)

    def line(self, x0, y0, x1, y1, width, color, alpha=1.0):
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1.0

        def dist(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - width / 2
        pad = width
        self.sdf((min(x0, x1) - pad, min(y0, y1) - pad, max(x0, x1) + pad, max(y0, y1) + pad), dist, color, alpha)

    def polygon(self, pts, color, alpha=1.0):
        """A closed outline (any winding), edges softened by their distance."""
        n = len(pts)

        def dist(x, y):
            best = 1e9
            inside = False
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    inside = not inside
                ex, ey = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / ((ex * ex + ey * ey) or 1.0)))
                best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            return -best if inside else best
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.sdf((min(xs), min(ys), max(xs), max(ys)), dist, color, alpha)

    def leaf(self, cx, cy, length, width, angle, color, alpha=1.0):
        """A pointed leaf from (cx, cy) out along `angle` degrees."""
        a = math.radians(angle)
        c, s = math.cos(a), math.sin(a)
        pts = []
        for i in range(13):
            t = i / 12
            pts.append((t * length, width / 2 * math.sin(math.pi * t) ** 0.8))
        pts += [(t, -v) for t, v in reversed(pts[1:-1])]
        self.polygon([(cx + u * c - v * s, cy + u * s + v * c) for u, v in pts], color, alpha)

    def petals(self, cx, cy, r, count, color, centre=None, angle=0.0, alpha=1.0):
        """A flower: `count` round petals about a middle."""
        for i in range(count):
            a = math.radians(angle + 360 * i / count)
            self.circle(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.45, color, alpha)
        if centre:
            self.circle(cx, cy, r * 0.3, centre, alpha)

    def box(self, x0, y0, x1, y1, color, alpha=1.0):
        """A hard-edged box on whole pixels (grout lines, planks): fast, no softening."""
        cr, cg, cb = rgb(color)
        w, h = self.w, self.h
        y0, y1, x0, x1 = int(round(y0)), int(round(y1)), int(round(x0)), int(round(x1))
        if not self.wrap:
            y0, y1, x0, x1 = max(0, y0), min(h, y1), max(0, x0), min(w, x1)
        for py in range(y0, y1):
            row = (py % h) * w
            for px in range(x0, x1):
                i = row + px % w
                self.r[i] += (cr - self.r[i]) * alpha
                self.g[i] += (cg - self.g[i]) * alpha
                self.b[i] += (cb - self.b[i]) * alpha

    def grain(self, seed, amount, box=None, scale=(1.0, 1.0), levels=5):
        """Brightens or darkens in soft streaks along x, as wood grain; `levels` keeps the colours few."""
        rnd = random.Random(seed)
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        waves = [(rnd.uniform(0.02, 0.09) / scale[1], rnd.uniform(0, 6.3), rnd.uniform(1.5, 5.0) / scale[0],
                  rnd.uniform(0, 6.3)) for _ in range(3)]
        for py in range(int(y0), int(y1)):
            row = (py % self.h) * self.w
            for px in range(int(x0), int(x1)):
                t = 0.0
                for fy, py0, fx, px0 in waves:
                    t += math.sin(py * fy * 6.283 + py0 + 1.3 * math.sin(px * fx / self.w * 6.283 + px0))
                k = round(t / 3 * levels) / levels * amount
                i = row + px % self.w
                if k > 0:
                    self.r[i] += (255 - self.r[i]) * k
                    self.g[i] += (255 - self.g[i]) * k
                    self.b[i] += (255 - self.b[i]) * k
                elif k < 0:
                    self.r[i] *= 1 + k
                    self.g[i] *= 1 + k
                    self.b[i] *= 1 + k

    def pixel(self, x, y):
        i = (y % self.h) * self.w + x % self.w
        return self.r[i], self.g[i], self.b[i]


class Image:
    """A picture assembled from canvases (an atlas of tiles), written as an indexed PNG."""

    def __init__(self, w, h, color="#808080"):
        self.w, self.h = w, h
        self.px = [rgb(color)] * (w * h)

    def place(self, canvas, x0, y0, w, h, gutter=0):
        """Copies `canvas` (one repeat) into the box at (x0, y0), w x h, wrapping it `gutter` pixels
        past each side, so that sampling near the box's edge stays on the pattern."""
        for y in range(-gutter, h + gutter):
            for x in range(-gutter, w + gutter):
                self.px[(y0 + y) * self.w + x0 + x] = canvas.pixel(x % canvas.w, y % canvas.h)

    def write(self, rel):
        write_indexed_png(rel, self.w, self.h, self.px)


def write_canvas(rel, canvas):
    write_indexed_png(rel, canvas.w, canvas.h, list(zip(canvas.r, canvas.g, canvas.b)))


def write_indexed_png(rel, w, h, pixels):
    """content/<rel>: `pixels` (rows from the top) as a PNG of at most 256 colours, rounded as finely
    as that allows."""
    step = 2
    while True:
        half = step / 2
        table = {}
        idx = bytearray()
        for p in pixels:
            key = (min(255, int((p[0] + half) // step * step)), min(255, int((p[1] + half) // step * step)),
                   min(255, int((p[2] + half) // step * step)))
            i = table.get(key)
            if i is None:
                i = table[key] = len(table)
                if i >= 256:
                    break
            idx.append(i)
        if len(table) <= 256:
            break
        step += 2
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw.extend(idx[y * w:(y + 1) * w])
    palette = bytearray()
    for key in table:
        palette.extend(bytes(key))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", bytes(palette)) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)
    return rel
