#!/usr/bin/env python3
"""Writes the furniture content from one catalogue, so icons, models, lists and
rewards always agree:

  content/icons/*.png                 an icon per variant, plus the markers
  content/materials/Furniture*.json   floor and wall finishes
  content/prefabs/IconManager.json    the icon lists (for the loading scene)
  content/prefabs/RewardPanel.json    the reward panel of the level scenes
  content/scenes/Build.json           the room decoration scene

Run it from anywhere: python3 tools/make_build_scene.py
"""

import json
import math
import os
import struct
import zlib

from content import ui as look
from content import wallpapers
from content.painter import write_canvas

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))

TYPES = ["Bed", "Floor", "Wall", "Clock", "Carpet", "Chair", "Curtain", "Window", "Mural", "Toy", "Other"]
ICON_LISTS = {"Bed": "bedIcons", "Floor": "floorIcons", "Wall": "wallIcons", "Carpet": "carpetIcons",
              "Chair": "chairIcons", "Curtain": "curtainIcons", "Window": "windowIcons", "Mural": "muralIcons",
              "Toy": "toyIcons", "Other": "otherIcons"}
# Types whose variant 0 stands in the room until the player picks another.
DEFAULT_TYPES = ["Bed", "Floor", "Wall", "Curtain", "Window"]
# The tint behind each type's icons, so a tab and its items read as one family.
TYPE_BG = {"Bed": "#DCE8FA", "Floor": "#F4E4CF", "Wall": "#E6F2E2", "Clock": "#FDF0D0", "Carpet": "#FBE0DE",
           "Chair": "#EFE2F6", "Curtain": "#FCE3EE", "Window": "#DDF2F7", "Mural": "#FFF1D6", "Toy": "#E4F6EC",
           "Other": "#ECECEC"}


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def shade(h, f):
    r, g, b = rgb(h)
    if f >= 1:
        r, g, b = [int(c + (255 - c) * (f - 1)) for c in (r, g, b)]
    else:
        r, g, b = [int(c * f) for c in (r, g, b)]
    return "#%02X%02X%02X" % (r, g, b)


# ---------------------------------------------------------------- icons

class Canvas:
    """An RGBA picture drawn at three times its size and averaged down, for smooth edges."""

    SS = 3

    def __init__(self, size):
        self.size = size
        self.n = size * self.SS
        self.px = [[(0, 0, 0, 0)] * self.n for _ in range(self.n)]

    def _fill(self, x0, y0, x1, y1, inside, color, alpha=255):
        c = rgb(color) + (alpha,)
        s = self.SS
        for j in range(max(0, int(y0 * s)), min(self.n, int(math.ceil(y1 * s)))):
            y = (j + 0.5) / s
            row = self.px[j]
            for i in range(max(0, int(x0 * s)), min(self.n, int(math.ceil(x1 * s)))):
                if inside((i + 0.5) / s, y):
                    row[i] = c

    def rect(self, x, y, w, h, color, r=0):
        def inside(px, py):
            if r <= 0:
                return True
            cx = min(max(px, x + r), x + w - r)
            cy = min(max(py, y + r), y + h - r)
            return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
        self._fill(x, y, x + w, y + h, inside, color)

    def ellipse(self, cx, cy, rx, ry, color):
        self._fill(cx - rx, cy - ry, cx + rx, cy + ry,
                   lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1, color)

    def poly(self, pts, color):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(px, py):
            hit = False
            for k in range(len(pts)):
                (ax, ay), (bx, by) = pts[k], pts[k - 1]
                if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
                    hit = not hit
            return hit
        self._fill(min(xs), min(ys), max(xs), max(ys), inside, color)

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], color)

    def save(self, path):
        s = self.SS
        raw = bytearray()
        for y in range(self.size):
            raw.append(0)
            for x in range(self.size):
                acc = [0, 0, 0, 0]
                for j in range(s):
                    for i in range(s):
                        r, g, b, a = self.px[y * s + j][x * s + i]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                if acc[3]:
                    raw += bytes([acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], acc[3] // (s * s)])
                else:
                    raw += bytes(4)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def icon_bed(c, v):
    c.rect(22, 38, 12, 58, v["frame"], 4)           # headboard
    c.rect(22, 70, 86, 16, v["frame"], 3)           # frame
    c.rect(26, 60, 80, 12, "#FFFFFF", 4)            # mattress
    c.rect(52, 54, 56, 18, v["blanket"], 5)         # blanket
    c.ellipse(42, 56, 10, 7, "#FFFFFF")             # pillow
    c.rect(24, 86, 6, 12, v["frame"])
    c.rect(100, 86, 6, 12, v["frame"])
    if v.get("posts"):
        c.rect(100, 34, 6, 52, v["frame"])
        c.rect(22, 30, 84, 6, v["blanket"], 3)


def icon_floor(c, v):
    a, b = v["a"], v["b"]
    if v["pattern"] == "checker":
        for j in range(4):
            for i in range(4):
                c.rect(24 + i * 20, 24 + j * 20, 20, 20, a if (i + j) % 2 == 0 else b)
    else:
        n = v.get("planks", 5)
        w = 80 / n
        for i in range(n):
            c.rect(24 + i * w, 24, w - 2, 80, a if i % 2 == 0 else b)
            c.rect(24 + i * w, 24 + (30 if i % 2 else 55), w - 2, 2, shade(b, 0.8))


def icon_wall(c, v):
    a, b = v["a"], v["b"]
    c.rect(24, 24, 80, 80, a, 3)
    if v["pattern"] == "stripes":
        for i in range(5):
            c.rect(28 + i * 16, 24, 7, 80, b)
    elif v["pattern"] == "checker":
        for j in range(5):
            for i in range(5):
                if (i + j) % 2:
                    c.rect(24 + i * 16, 24 + j * 16, 16, 16, b)
    elif v["pattern"] == "bricks":
        for j in range(5):
            x = 24 - (10 if j % 2 else 0)
            while x < 104:
                x0, x1 = max(x, 24), min(x + 18, 104)
                if x1 > x0:
                    c.rect(x0, 26 + j * 16, x1 - x0, 13, b)
                x += 20
    c.rect(24, 96, 80, 8, shade(a, 0.75))  # skirting


def icon_clock(c, v):
    c.ellipse(64, 64, 40, 40, v.get("rim", "#C0392B"))
    c.ellipse(64, 64, 33, 33, "#FFFFFF")
    for k in range(12):
        ang = k * math.pi / 6
        c.ellipse(64 + 27 * math.sin(ang), 64 - 27 * math.cos(ang), 2.5, 2.5, "#444444")
    c.line(64, 64, 64, 40, 5, "#333333")
    c.line(64, 64, 82, 70, 4, "#333333")
    c.ellipse(64, 64, 4, 4, v.get("rim", "#C0392B"))


def icon_carpet(c, v):
    if v["shape"] == "round":
        c.ellipse(64, 66, 44, 30, v["a"])
        c.ellipse(64, 66, 34, 22, v["b"])
        c.ellipse(64, 66, 18, 11, v["a"])
    else:
        c.poly([(30, 40), (112, 40), (98, 96), (16, 96)], v["a"])
        c.poly([(38, 48), (102, 48), (91, 88), (27, 88)], v["b"])
        if v["shape"] == "stripes":
            for i in range(4):
                c.poly([(42 + i * 16, 48), (50 + i * 16, 48), (39 + i * 16, 88), (31 + i * 16, 88)], v["a"])


def icon_chair(c, v):
    if v["shape"] == "armchair":
        c.rect(28, 36, 72, 44, v["a"], 10)
        c.rect(20, 58, 18, 36, shade(v["a"], 0.8), 6)
        c.rect(90, 58, 18, 36, shade(v["a"], 0.8), 6)
        c.rect(36, 70, 56, 20, v["b"], 5)
        c.rect(30, 92, 6, 10, "#5B3A1E")
        c.rect(92, 92, 6, 10, "#5B3A1E")
    elif v["shape"] == "beanbag":
        c.ellipse(64, 78, 42, 26, v["a"])
        c.ellipse(56, 62, 24, 20, shade(v["a"], 1.25))
    else:
        c.rect(40, 24, 10, 78, v["a"], 3)
        c.rect(40, 62, 50, 10, v["a"], 3)
        c.rect(80, 70, 8, 32, v["a"])
        c.rect(50, 30, 6, 32, v["b"])


def icon_curtain(c, v):
    c.rect(34, 30, 60, 64, "#BFE6F5")
    c.rect(18, 22, 92, 6, "#6B4A2E", 3)
    c.poly([(22, 28), (52, 28), (44, 70), (50, 104), (22, 104)], v["a"])
    c.poly([(106, 28), (76, 28), (84, 70), (78, 104), (106, 104)], v["a"])
    c.line(30, 34, 30, 100, 3, shade(v["a"], 0.8))
    c.line(98, 34, 98, 100, 3, shade(v["a"], 0.8))
    if v.get("tie"):
        c.rect(38, 66, 12, 6, v["tie"], 2)
        c.rect(78, 66, 12, 6, v["tie"], 2)


def icon_window(c, v):
    f = v["frame"]
    if v["shape"] == "round":
        c.ellipse(64, 64, 42, 42, f)
        c.ellipse(64, 64, 33, 33, "#9FD3F0")
        c.line(64, 31, 64, 97, 5, f)
    elif v["shape"] == "arch":
        c.ellipse(64, 50, 36, 28, f)
        c.rect(28, 50, 72, 56, f)
        c.ellipse(64, 50, 29, 22, "#9FD3F0")
        c.rect(35, 50, 58, 49, "#9FD3F0")
        c.line(64, 26, 64, 100, 5, f)
    else:
        c.rect(24, 26, 80, 76, f, 3)
        panes = 3 if v["shape"] == "three" else 2
        w = (80 - 6 * (panes + 1)) / panes
        for i in range(panes):
            c.rect(30 + i * (w + 6), 32, w, 30, "#9FD3F0")
            c.rect(30 + i * (w + 6), 66, w, 30, "#9FD3F0")


def icon_mural(c, v):
    c.rect(20, 28, 88, 72, v["frame"], 3)
    c.rect(28, 36, 72, 56, v["sky"])
    if v["shape"] == "abstract":
        c.rect(34, 44, 24, 20, v["a"])
        c.ellipse(78, 60, 14, 14, v["b"])
        c.poly([(40, 86), (60, 66), (76, 86)], shade(v["a"], 0.7))
    else:
        c.ellipse(84, 50, 8, 8, v["b"])
        c.poly([(28, 92), (52, 56), (76, 92)], v["a"])
        c.poly([(56, 92), (78, 64), (100, 92)], shade(v["a"], 0.75))


def icon_toy(c, v):
    if v["shape"] == "ball":
        # A beach ball: coloured panels meeting at the top and the bottom, and a shine.
        c.ellipse(64, 68, 38, 38, shade(v["a"], 0.8))
        c.ellipse(64, 66, 37, 37, v["b"])
        c.ellipse(64, 66, 30, 37, v["a"])
        c.ellipse(64, 66, 19, 37, v["c"])
        c.ellipse(64, 66, 8, 37, v["b"])
        c.ellipse(50, 46, 7, 5, "#FFFFFF")
    elif v["shape"] == "teddy":
        c.ellipse(44, 34, 11, 11, v["a"])
        c.ellipse(84, 34, 11, 11, v["a"])
        c.ellipse(64, 48, 24, 22, v["a"])
        c.ellipse(64, 86, 28, 22, v["a"])
        c.ellipse(64, 56, 10, 7, shade(v["a"], 1.35))
        c.ellipse(56, 44, 3, 3, "#222222")
        c.ellipse(72, 44, 3, 3, "#222222")
    else:
        c.rect(22, 56, 84, 26, v["a"], 6)
        c.rect(40, 38, 44, 22, v["a"], 6)
        c.rect(46, 43, 14, 14, "#BFE6F5")
        c.rect(64, 43, 14, 14, "#BFE6F5")
        c.ellipse(42, 84, 11, 11, "#333333")
        c.ellipse(86, 84, 11, 11, "#333333")


def icon_other(c, v):
    s = v["shape"]
    if s == "clock":
        c.rect(36, 90, 56, 10, "#6B4A2E", 3)
        icon_clock(c, {"rim": v["a"]})
    elif s == "plant":
        for ang in (-50, -20, 10, 40, -75, 70):
            a = math.radians(ang)
            c.ellipse(64 + 26 * math.sin(a), 52 - 22 * math.cos(a), 11, 18, v["b"])
        c.poly([(42, 70), (86, 70), (80, 104), (48, 104)], v["a"])
    elif s == "lamp":
        c.poly([(42, 24), (86, 24), (98, 56), (30, 56)], v["a"])
        c.rect(61, 56, 6, 40, "#555555")
        c.rect(44, 96, 40, 8, "#555555", 3)
        c.ellipse(64, 58, 6, 4, "#FFF4B0")
    else:
        c.rect(30, 20, 68, 88, v["a"], 3)
        for j, row in enumerate(((v["b"], "#E74C3C", "#3498DB", "#F1C40F"), ("#2ECC71", v["b"], "#9B59B6", "#E67E22"))):
            for i, col in enumerate(row):
                c.rect(36 + i * 15, 28 + j * 40, 12, 32, col, 2)
            c.rect(30, 60 + j * 40, 68, 6, shade(v["a"], 0.7))


ICON_DRAW = {"Bed": icon_bed, "Floor": icon_floor, "Wall": icon_wall, "Clock": icon_clock, "Carpet": icon_carpet,
             "Chair": icon_chair, "Curtain": icon_curtain, "Window": icon_window, "Mural": icon_mural,
             "Toy": icon_toy, "Other": icon_other}


def draw_icon(kind, variant, path, bg):
    c = Canvas(128)
    c.rect(4, 4, 120, 120, shade(bg, 0.85), 22)
    c.rect(8, 8, 112, 112, bg, 18)
    ICON_DRAW[kind](c, variant)
    c.save(path)


def draw_markers():
    # New furniture: a red dot with a white rim, the mark every phone uses for "something new here".
    tip = Canvas(64)
    tip.ellipse(32, 33, 28, 28, "#B71C1C")
    tip.ellipse(32, 32, 28, 28, "#FFFFFF")
    tip.ellipse(32, 32, 21, 21, "#E53935")
    tip.ellipse(26, 25, 7, 5, "#EF7A77")
    tip.save(os.path.join(CONTENT, "icons", "IconTip.png"))
    check = Canvas(64)
    check.ellipse(32, 32, 28, 28, "#FFFFFF")
    check.ellipse(32, 32, 24, 24, "#F08A3C")
    check.line(19, 33, 28, 43, 7, "#FFFFFF")
    check.line(27, 43, 46, 22, 7, "#FFFFFF")
    check.save(os.path.join(CONTENT, "icons", "IconCheck.png"))
    # Nothing chosen: an empty slot, a dashed outline on the plain tint.
    none = Canvas(128)
    none.rect(4, 4, 120, 120, "#DDDDDD", 22)
    none.rect(8, 8, 112, 112, "#F3F3F3", 18)
    for k in range(4):
        a = 30 + k * 18
        for x0, y0, x1, y1 in ((a, 30, a + 10, 30), (a, 98, a + 10, 98), (30, a, 30, a + 10), (98, a, 98, a + 10)):
            none.line(x0, y0, x1, y1, 4, "#B8B8B8")
    none.line(52, 64, 76, 64, 5, "#B8B8B8")
    none.save(os.path.join(CONTENT, "icons", "IconNone.png"))
    clock = Canvas(128)
    clock.rect(4, 4, 120, 120, shade(TYPE_BG["Clock"], 0.85), 22)
    clock.rect(8, 8, 112, 112, TYPE_BG["Clock"], 18)
    icon_clock(clock, {"rim": "#C0392B"})
    clock.save(os.path.join(CONTENT, "icons", "IconClock.png"))


# ---------------------------------------------------------------- the catalogue

def part(kind, pos, scale, color, rot=(0, 0, 0), name=None, material=None, shadows=True):
    return {"kind": kind, "pos": pos, "scale": scale, "color": color, "rot": rot, "name": name, "material": material,
            "shadows": shadows}


def bed_model(v):
    f, b = v["frame"], v["blanket"]
    parts = [part("cube", (0, 0.3, 0), (1.5, 0.3, 2.3), f, name="Frame"),
             part("cube", (0, 0.52, -0.05), (1.4, 0.18, 2.1), "#FAFAFA", name="Mattress"),
             # One piece over the mattress's top and over its sides and foot, so no face of it lies in
             # a face of the mattress (they flickered through each other).
             part("cube", (0, 0.585, -0.36), (1.48, 0.17, 1.52), b, name="Blanket"),
             # The sheet turned down over the blanket's head end, a throw over its foot, two soft pillows.
             part("cube", (0, 0.68, 0.33), (1.5, 0.03, 0.22), "#FFFFFF", name="Sheet"),
             part("cube", (0, 0.68, -0.86), (1.5, 0.03, 0.46), shade(b, 0.72), name="Throw"),
             part("sphere", (-0.34, 0.69, 0.78), (0.6, 0.17, 0.38), "#FFFFFF", name="PillowLeft"),
             part("sphere", (0.34, 0.69, 0.78), (0.6, 0.17, 0.38), "#FFFFFF", name="PillowRight"),
             part("cube", (0, 0.75, 1.12), (1.56, v.get("head", 1.1), 0.1), f, name="Headboard")]
    for x in (-0.68, 0.68):
        for z in (-1.08, 1.08):
            if v.get("posts"):
                parts.append(part("cylinder", (x, 0.9, z), (0.1, 0.9, 0.1), f, name="Post"))
            else:
                parts.append(part("cube", (x, 0.08, z), (0.1, 0.16, 0.1), shade(f, 0.7), name="Leg"))
    if v.get("posts"):
        parts.append(part("cube", (0, 1.82, 0), (1.5, 0.06, 2.3), b, name="Canopy"))
    return parts


def floor_model(v):
    return [part("cube", (0, -0.05, 0), (6, 0.1, 6), None, name="Boards", material=v["material"])]


def wall_model(v):
    """All four walls in the paper: the two the sun falls through cast no shadow, or the room would be dark."""
    m = v["material"]
    return [part("cube", (0, 1.6, 3.05), (6.2, 3.2, 0.1), None, name="BackWall", material=m),
            part("cube", (-3.05, 1.6, 0), (0.1, 3.2, 6.2), None, name="LeftWall", material=m),
            part("cube", (3.05, 1.6, 0), (0.1, 3.2, 6.2), None, name="RightWall", material=m, shadows=False),
            part("cube", (0, 1.6, -3.05), (6.2, 3.2, 0.1), None, name="FrontWall", material=m, shadows=False)]


def clock_model(v):
    s = v["shape"]
    if s == "round":
        return [part("cylinder", (0, 0, 0), (0.6, 0.03, 0.6), v["a"], rot=(90, 0, 0), name="Rim"),
                part("cylinder", (0, 0, -0.04), (0.5, 0.02, 0.5), "#FFFFFF", rot=(90, 0, 0), name="Face"),
                part("cube", (0, 0.08, -0.07), (0.04, 0.18, 0.02), "#222222", name="Hour"),
                part("cube", (0.08, 0, -0.07), (0.18, 0.03, 0.02), "#222222", name="Minute")]
    if s == "square":
        return [part("cube", (0, 0, 0), (0.6, 0.6, 0.06), v["a"], name="Case"),
                part("cube", (0, 0, -0.04), (0.48, 0.48, 0.02), "#FFF8E7", name="Face"),
                part("cube", (0, 0.07, -0.06), (0.04, 0.16, 0.02), "#222222", name="Hour"),
                part("cube", (-0.07, 0, -0.06), (0.16, 0.03, 0.02), "#222222", name="Minute")]
    return [part("cube", (0, 0, 0), (0.5, 0.55, 0.3), v["a"], name="House"),
            part("cube", (-0.16, 0.38, 0), (0.45, 0.06, 0.36), v["b"], rot=(0, 0, 35), name="RoofLeft"),
            part("cube", (0.16, 0.38, 0), (0.45, 0.06, 0.36), v["b"], rot=(0, 0, -35), name="RoofRight"),
            part("cylinder", (0, 0.02, -0.16), (0.3, 0.01, 0.3), "#FFFFFF", rot=(90, 0, 0), name="Face"),
            part("cube", (0, -0.45, -0.05), (0.05, 0.35, 0.05), "#C9A227", name="Pendulum")]


def carpet_model(v):
    if v["shape"] == "round":
        return [part("cylinder", (0, 0.01, 0), (1.8, 0.01, 1.8), v["a"], name="Rug"),
                part("cylinder", (0, 0.02, 0), (1.3, 0.01, 1.3), v["b"], name="Ring"),
                part("cylinder", (0, 0.03, 0), (0.65, 0.01, 0.65), v["a"], name="Centre")]
    parts = [part("cube", (0, 0.01, 0), (2.0, 0.02, 1.4), v["a"], name="Rug"),
             part("cube", (0, 0.02, 0), (1.7, 0.02, 1.1), v["b"], name="Field")]
    if v["shape"] == "stripes":
        for i, x in enumerate((-0.57, -0.19, 0.19, 0.57)):
            parts.append(part("cube", (x, 0.03, 0), (0.18, 0.02, 1.1), v["a"], name="Stripe%d" % i))
    return parts


def chair_model(v):
    a, b = v["a"], v["b"]
    if v["shape"] == "armchair":
        return [part("cube", (0, 0.3, 0), (0.95, 0.4, 0.85), a, name="Base"),
                part("cube", (0, 0.75, 0.36), (0.95, 0.75, 0.18), a, name="Back"),
                part("cube", (-0.42, 0.6, 0), (0.14, 0.35, 0.85), shade(a, 0.8), name="ArmLeft"),
                part("cube", (0.42, 0.6, 0), (0.14, 0.35, 0.85), shade(a, 0.8), name="ArmRight"),
                part("cube", (0, 0.53, -0.05), (0.7, 0.1, 0.65), b, name="Cushion")]
    if v["shape"] == "beanbag":
        return [part("sphere", (0, 0.3, 0), (1.1, 0.6, 1.1), a, name="Bag"),
                part("sphere", (0, 0.55, 0.25), (0.8, 0.6, 0.5), shade(a, 1.2), name="Top")]
    parts = [part("cube", (0, 0.45, 0), (0.6, 0.08, 0.6), a, name="Seat"),
             part("cube", (0, 0.9, 0.27), (0.6, 0.8, 0.06), a, name="Back"),
             part("cube", (0, 0.95, 0.24), (0.4, 0.3, 0.02), b, name="Panel")]
    for x in (-0.26, 0.26):
        for z in (-0.26, 0.26):
            parts.append(part("cube", (x, 0.2, z), (0.06, 0.42, 0.06), shade(a, 0.75), name="Leg"))
    return parts


def curtain_model(v):
    a = v["a"]
    parts = [part("cylinder", (0, 2.7, 0), (0.05, 1.1, 0.05), "#6B4A2E", rot=(0, 0, 90), name="Rod")]
    for side, x in (("Left", -0.9), ("Right", 0.9)):
        parts.append(part("cube", (x, 1.75, 0), (0.5, 1.85, 0.05), a, name="Drape" + side))
        parts.append(part("cube", (x * 1.02, 1.75, -0.03), (0.08, 1.85, 0.02), shade(a, 0.8), name="Fold" + side))
        if v.get("tie"):
            parts.append(part("cube", (x, 1.35, -0.05), (0.54, 0.08, 0.04), v["tie"], name="Tie" + side))
    return parts


def window_model(v):
    f = v["frame"]
    glass = "#9FD3F0"
    s = v["shape"]
    if s == "round":
        return [part("cylinder", (0, 1.8, 0), (1.3, 0.04, 1.3), f, rot=(90, 0, 0), name="Frame"),
                part("cylinder", (0, 1.8, -0.03), (1.1, 0.02, 1.1), glass, rot=(90, 0, 0), name="Glass"),
                part("cube", (0, 1.8, -0.05), (0.06, 1.1, 0.02), f, name="Bar")]
    if s == "arch":
        return [part("cube", (0, 1.6, 0), (1.3, 1.1, 0.06), f, name="Frame"),
                part("cylinder", (0, 2.15, 0), (1.3, 0.03, 1.3), f, rot=(90, 0, 0), name="Arch"),
                part("cube", (0, 1.6, -0.04), (1.1, 0.95, 0.02), glass, name="Glass"),
                part("cylinder", (0, 2.15, -0.04), (1.1, 0.02, 1.1), glass, rot=(90, 0, 0), name="ArchGlass"),
                part("cube", (0, 1.8, -0.06), (0.06, 1.4, 0.02), f, name="Bar")]
    parts = [part("cube", (0, 1.8, 0), (1.4, 1.3, 0.06), f, name="Frame"),
             part("cube", (0, 1.8, -0.04), (1.24, 1.14, 0.02), glass, name="Glass"),
             part("cube", (0, 1.8, -0.06), (1.3, 0.06, 0.02), f, name="Rail"),
             part("cube", (0, 1.12, -0.1), (1.6, 0.08, 0.2), shade(f, 0.85), name="Sill")]
    bars = (-0.22, 0.22) if s == "three" else (0,)
    for i, x in enumerate(bars):
        parts.append(part("cube", (x, 1.8, -0.06), (0.06, 1.2, 0.02), f, name="Bar%d" % i))
    return parts


def mural_model(v):
    parts = [part("cube", (0, 0, 0), (0.06, 1.0, 1.4), v["frame"], name="Frame"),
             part("cube", (0.04, 0, 0), (0.02, 0.84, 1.24), v["sky"], name="Canvas")]
    if v["shape"] == "abstract":
        parts += [part("cube", (0.06, 0.15, -0.3), (0.02, 0.35, 0.4), v["a"], name="Square"),
                  part("cylinder", (0.06, -0.05, 0.3), (0.35, 0.01, 0.35), v["b"], rot=(0, 0, 90), name="Circle"),
                  part("cube", (0.06, -0.25, -0.1), (0.02, 0.12, 0.6), shade(v["a"], 0.7), name="Bar")]
    else:
        parts += [part("cube", (0.06, -0.18, -0.2), (0.02, 0.5, 0.5), v["a"], rot=(45, 0, 0), name="Hill"),
                  part("cube", (0.07, -0.22, 0.25), (0.02, 0.4, 0.4), shade(v["a"], 0.75), rot=(45, 0, 0), name="Hill2"),
                  part("cylinder", (0.06, 0.22, 0.35), (0.2, 0.01, 0.2), v["b"], rot=(0, 0, 90), name="Sun")]
    return parts


def toy_model(v):
    a = v["a"]
    if v["shape"] == "ball":
        # Panels of three colours from pole to pole, as on the icon.
        return [part("sphere", (0, 0.3, 0), (0.6, 0.6, 0.6), a, name="Ball"),
                part("sphere", (0, 0.3, 0), (0.61, 0.61, 0.16), v["b"], name="Panel0"),
                part("sphere", (0, 0.3, 0), (0.61, 0.61, 0.16), v["c"], rot=(0, 60, 0), name="Panel1"),
                part("sphere", (0, 0.3, 0), (0.61, 0.61, 0.16), v["b"], rot=(0, 120, 0), name="Panel2")]
    if v["shape"] == "teddy":
        return [part("sphere", (0, 0.25, 0), (0.5, 0.5, 0.42), a, name="Body"),
                part("sphere", (0, 0.65, 0), (0.38, 0.36, 0.36), a, name="Head"),
                part("sphere", (-0.15, 0.83, 0), (0.13, 0.13, 0.08), a, name="EarLeft"),
                part("sphere", (0.15, 0.83, 0), (0.13, 0.13, 0.08), a, name="EarRight"),
                part("sphere", (0, 0.61, -0.17), (0.14, 0.1, 0.08), shade(a, 1.35), name="Snout"),
                part("sphere", (-0.22, 0.1, -0.1), (0.18, 0.16, 0.24), a, name="FootLeft"),
                part("sphere", (0.22, 0.1, -0.1), (0.18, 0.16, 0.24), a, name="FootRight")]
    parts = [part("cube", (0, 0.2, 0), (0.8, 0.2, 0.4), a, name="Body"),
             part("cube", (0.05, 0.37, 0), (0.4, 0.16, 0.36), shade(a, 1.2), name="Cabin")]
    for x in (-0.25, 0.25):
        for z in (-0.21, 0.21):
            parts.append(part("cylinder", (x, 0.1, z), (0.2, 0.03, 0.2), "#333333", rot=(90, 0, 0), name="Wheel"))
    return parts


def other_model(v):
    s, a, b = v["shape"], v["a"], v["b"]
    if s == "clock":
        return [part("cube", (0, 0.04, 0), (0.36, 0.08, 0.2), "#6B4A2E", name="Stand"),
                part("cylinder", (0, 0.26, 0), (0.34, 0.04, 0.34), a, rot=(90, 0, 0), name="Rim"),
                part("cylinder", (0, 0.26, -0.03), (0.28, 0.02, 0.28), "#FFFFFF", rot=(90, 0, 0), name="Face")]
    if s == "plant":
        return [part("cylinder", (0, 0.22, 0), (0.45, 0.22, 0.45), a, name="Pot"),
                part("sphere", (0, 0.8, 0), (0.8, 0.9, 0.8), b, name="Leaves"),
                part("sphere", (0.2, 1.15, 0.1), (0.45, 0.5, 0.45), shade(b, 1.2), name="Top")]
    if s == "lamp":
        return [part("cylinder", (0, 0.03, 0), (0.4, 0.03, 0.4), "#555555", name="Base"),
                part("cylinder", (0, 0.8, 0), (0.05, 0.78, 0.05), "#555555", name="Pole"),
                part("cylinder", (0, 1.65, 0), (0.55, 0.22, 0.55), a, name="Shade"),
                part("sphere", (0, 1.5, 0), (0.18, 0.18, 0.18), "#FFF4B0", name="Bulb")]
    # Open towards -x: it stands against a wall at +x with its books facing the room.
    parts = [part("cube", (0.18, 0.9, 0), (0.04, 1.8, 1.1), shade(a, 0.8), name="Back"),
             part("cube", (0, 0.9, -0.53), (0.4, 1.8, 0.04), a, name="SideLeft"),
             part("cube", (0, 0.9, 0.53), (0.4, 1.8, 0.04), a, name="SideRight"),
             part("cube", (0, 1.78, 0), (0.4, 0.04, 1.1), a, name="Top"),
             part("cube", (0, 0.03, 0), (0.4, 0.06, 1.1), a, name="Plinth")]
    colours = ["#E74C3C", "#3498DB", "#F1C40F", b, "#2ECC71", "#9B59B6"]
    for j, y in enumerate((0.45, 1.05, 1.55)):
        parts.append(part("cube", (0, y - 0.2, 0), (0.4, 0.04, 1.02), shade(a, 0.7), name="Shelf%d" % j))
        for i in range(4):
            parts.append(part("cube", (0.02, y - 0.01, -0.33 + i * 0.22), (0.28, 0.34 - 0.04 * (i % 2), 0.14),
                              colours[(i + j * 2) % 6], name="Book%d" % (j * 4 + i)))
    return parts


# Every type: where it stands, the direction its camera area looks at it from, and
# its variants in order (variant 0 first; for a default type the default).
CATALOGUE = {
    "Bed": {"pos": (-1.75, 0, 1.75), "cam": (1.9, 2.1, -3.1), "effect": (0, 0.8, 0),
            "model": bed_model,
            "variants": [
                {"name": "Classic", "frame": "#8B5A2B", "blanket": "#4F7CC4"},
                {"name": "Blossom", "frame": "#F2A7C3", "blanket": "#E0559A", "head": 1.3},
                {"name": "Modern", "frame": "#4A4A4A", "blanket": "#2E9C8A", "head": 0.7},
                {"name": "Canopy", "frame": "#E8C15A", "blanket": "#E07A3A", "posts": True}]},
    "Floor": {"pos": (0, 0, 0), "cam": (2.4, 5.4, -3.8), "effect": (0.4, 0.3, -0.6),
              "model": floor_model,
              "variants": [
                  {"name": "Oak", "pattern": "planks", "a": "#C89B6A", "b": "#B7865A", "planks": 5,
                   "texture": "textures/rooms/Planks.png", "tint": "#D9A874", "repeat": (4.5, 4.5)},
                  {"name": "Chess", "pattern": "checker", "a": "#EDEDED", "b": "#3A3A3A",
                   "texture": "gen:checker:#EDEDED:#3A3A3A:12"},
                  {"name": "Ocean", "pattern": "planks", "a": "#7F9FD6", "b": "#6A89C2", "planks": 4,
                   "texture": "gen:noise:#7F9FD6:#5A79B0:10:7"},
                  {"name": "Maple", "pattern": "planks", "a": "#EAD3A8", "b": "#D6B987", "planks": 6,
                   "texture": "textures/rooms/WidePlanks.png", "tint": "#EBCB98", "repeat": (3.6, 3.6)}]},
    "Wall": {"pos": (0, 0, 0), "cam": (2.4, 1.2, -3.4), "effect": (-1.0, 2.4, 2.8),
             "model": wall_model,
             "variants": [
                 {"name": "Cream", "pattern": "plain", "a": "#F3E9D2", "b": "#F3E9D2",
                  "paper": ("damask", "#F6EEDC", "#EADBBE", "#DCC29A")},
                 {"name": "Mint", "pattern": "stripes", "a": "#DFF3E4", "b": "#A8DDB5",
                  "paper": ("regency", "#E4F4E8", "#B9E0C4", "#9CCDAA")},
                 {"name": "Rose", "pattern": "checker", "a": "#FBE3E8", "b": "#F4B6C2",
                  "paper": ("gingham", "#FCEEF0", "#F4B6C2", "#E58FA3")},
                 {"name": "Brick", "pattern": "bricks", "a": "#E9D8C8", "b": "#C0704C",
                  "texture": "gen:noise:#D9A384:#B86B4B:24:3"}]},
    # Seen from above, so the headboard below says where on the wall it hangs.
    "Clock": {"pos": (-1.75, 2.3, 2.93), "cam": (1.0, 0.1, -2.6), "least": 3.2, "pitch": 18,
              "effect": (0, 0, -0.2), "model": clock_model,
              "variants": [
                  {"name": "Round", "shape": "round", "a": "#C0392B"},
                  {"name": "Square", "shape": "square", "a": "#8B5A2B"},
                  {"name": "Cuckoo", "shape": "cuckoo", "a": "#A0522D", "b": "#5B3A1E"}]},
    "Carpet": {"pos": (-0.1, 0, 0.5), "cam": (1.2, 3.0, -2.6), "effect": (0, 0.3, 0),
               "model": carpet_model,
               "variants": [
                   {"name": "Sunset", "shape": "round", "a": "#C0392B", "b": "#F39C12"},
                   {"name": "Navy", "shape": "rect", "a": "#1F3A68", "b": "#5DADE2"},
                   {"name": "Meadow", "shape": "stripes", "a": "#1E8449", "b": "#A9DFBF"}]},
    "Chair": {"pos": (1.1, 0, 1.3), "rot": (0, 35, 0), "cam": (-0.9, 1.5, -2.6),
              "effect": (0, 0.6, 0), "model": chair_model,
              "variants": [
                  {"name": "Wooden", "shape": "wooden", "a": "#9C6B3C", "b": "#D9A441"},
                  {"name": "Armchair", "shape": "armchair", "a": "#B03A2E", "b": "#F5CBA7"},
                  {"name": "Beanbag", "shape": "beanbag", "a": "#8E44AD", "b": "#8E44AD"}]},
    "Curtain": {"pos": (0.9, 0, 2.9), "cam": (0.5, 0.3, -3.6), "effect": (0, 1.8, -0.2),
                "model": curtain_model,
                "variants": [
                    {"name": "Ruby", "a": "#C0392B"},
                    {"name": "Lemon", "a": "#F1C40F", "tie": "#FFFFFF"},
                    {"name": "Forest", "a": "#27AE60"},
                    {"name": "Plum", "a": "#8E44AD", "tie": "#F5B041"}]},
    "Window": {"pos": (0.9, 0, 2.96), "cam": (-0.3, 0.1, -3.1), "effect": (0, 1.8, -0.2),
               "model": window_model,
               "variants": [
                   {"name": "White", "shape": "two", "frame": "#FFFFFF"},
                   {"name": "Arched", "shape": "arch", "frame": "#8B5A2B"},
                   {"name": "Studio", "shape": "three", "frame": "#2C2C2C"},
                   {"name": "Porthole", "shape": "round", "frame": "#2E86C1"}]},
    "Mural": {"pos": (-2.96, 1.9, -0.5), "cam": (3.0, 0.2, -1.2), "effect": (0.2, 0, 0),
              "model": mural_model,
              "variants": [
                  {"name": "Hills", "shape": "landscape", "frame": "#C9A227", "sky": "#AED6F1", "a": "#27AE60",
                   "b": "#F4D03F"},
                  {"name": "Shapes", "shape": "abstract", "frame": "#2C2C2C", "sky": "#FDFEFE", "a": "#E74C3C",
                   "b": "#3498DB"},
                  {"name": "Dusk", "shape": "landscape", "frame": "#6E2C00", "sky": "#F5B7B1", "a": "#6C3483",
                   "b": "#F39C12"}]},
    "Toy": {"pos": (0.5, 0, -1.4), "rot": (0, -30, 0), "cam": (1.5, 1.2, -2.2),
            "effect": (0, 0.4, 0), "model": toy_model,
            "variants": [
                {"name": "Ball", "shape": "ball", "a": "#E74C3C", "b": "#FFFFFF", "c": "#3498DB"},
                {"name": "Teddy", "shape": "teddy", "a": "#B9770E"},
                {"name": "Car", "shape": "car", "a": "#2E86C1"}]},
    # Other: every variant has its own place, since several may stand at once.
    "Other": {"pos": (0, 0, 0), "cam": (-5.3, 1.5, -3.9), "model": other_model,
              "variants": [
                  {"name": "DeskClock", "shape": "clock", "a": "#1F618D", "b": "#1F618D", "at": (2.65, 0.56, 1.65),
                   "rot": (0, 90, 0)},
                  {"name": "Plant", "shape": "plant", "a": "#CA6F1E", "b": "#229954", "at": (2.45, 0, 2.45)},
                  {"name": "Lamp", "shape": "lamp", "a": "#F5B041", "b": "#F5B041", "at": (2.6, 0, 0.95)},
                  {"name": "Bookshelf", "shape": "shelf", "a": "#7E5109", "b": "#16A085", "at": (2.75, 0, -0.05)}]},
}

# The reward list: every non-default piece once, the types taking turns.
def reward_order():
    per_type = {}
    for t in TYPES:
        first = 1 if t in DEFAULT_TYPES else 0
        per_type[t] = list(range(first, len(CATALOGUE[t]["variants"])))
    order = []
    start = ["Chair", "Carpet", "Bed", "Mural", "Clock", "Toy", "Other", "Curtain", "Floor", "Window", "Wall"]
    while any(per_type.values()):
        for t in start:
            if per_type[t]:
                order.append({"furnitureType": t, "index": per_type[t].pop(0)})
    return order


def icon_name(t, i):
    return "icons/Icon%s%d.png" % (t, i)


def tab_icon(t):
    """Clock's items share the first Other icon, so its tab gets a picture of its own; Toy and Other show
    the piece that says what they hold at a glance (the teddy, the plant)."""
    return "icons/IconClock.png" if t == "Clock" else icon_name(t, 1 if t in ("Other", "Toy") else 0)


def icon_of(t, i):
    """The icon the game shows for variant i of type t (Clock shares the first Other icon)."""
    return icon_name("Other", 0) if t == "Clock" else icon_name(t, i)


# ---------------------------------------------------------------- scene helpers

def v3(p):
    return [round(float(x), 4) for x in p]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def image(color="#FFFFFF", sprite=None, raycast=True, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size, color="#3A3A3A", term=None, align="MiddleCenter", style=None):
    out = [{"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False}]
    if style:
        out[0]["fontStyle"] = style
    if term:
        out.append({"type": "LocalizedText", "term": term})
    return out


def label(name, value, size, color="#3A3A3A", term=None, components=None, style=None):
    return {"name": name, "components": (components or [stretch()]) + text(value, size, color, term, style=style)}


def yaw_pitch(frm, to, pitch_offset):
    d = [to[i] - frm[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return [round(pitch + pitch_offset, 2), round(yaw, 2), 0]


def renderer(p, material=None):
    material = material or p["material"] or "gen:lit:%s" % p["color"]
    r = {"type": "MeshRenderer", "mesh": "primitive:" + p["kind"], "materials": [material]}
    if not p.get("shadows", True):
        r["castShadows"] = False
    return r


def primitive_node(p, fallback):
    node = {"name": p["name"] or fallback, "position": v3(p["pos"]), "scale": v3(p["scale"]),
            "components": [renderer(p)]}
    if any(p["rot"]):
        node["rotation"] = v3(p["rot"])
    return node


# ---------------------------------------------------------------- the build scene

PANEL_HEIGHT = 700
TITLE_HEIGHT = 200
CAMERA_FOV = 72
# The phones an area's view must suit: the design size and a taller one.
SCREENS = [(1080, 1920), (1080, 2400)]
# Each area's view looks at its piece from the catalogue's direction, this much further down
# than straight at it, so the piece sits in the free space above the open panel.
PITCH_OFFSET = 10
# A small piece is seen from at least this far, with some of the room around it.
MIN_CAMERA_DISTANCE = 2.7
# Every view stands in the room: inside the four walls and under the ceiling, with a margin.
ROOM_HALF = 2.8
ROOM_LOW, ROOM_HIGH = 0.5, 2.95
CEILING = 3.2
# The room's own surfaces: their views look into the room at them rather than hold them whole.
SURFACE_VIEWS = {"Floor": ((2.6, 2.9, -2.6), (0.75, 0.0, -0.75)), "Wall": ((2.55, 1.75, -2.55), (-1.6, 1.35, 1.6))}
# Where the camera stands while the panel is closed: by the front wall, the bed and the window before it.
DEFAULT_VIEW = ((1.05, 2.45, -2.75), (-0.55, 0.95, 2.2))
GHOST_MATERIAL = "gen:lit:#A8CCFF8C"


def _rot_y(p, yaw):
    a = math.radians(yaw)
    return (p[0] * math.cos(a) + p[2] * math.sin(a), p[1], -p[0] * math.sin(a) + p[2] * math.cos(a))


def _rot_euler(p, deg):
    """p turned as a node's rotation turns it: about z, then x, then y (degrees)."""
    x, y, z = p
    a = math.radians(deg[2])
    x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
    a = math.radians(deg[0])
    y, z = y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a)
    return _rot_y((x, y, z), deg[1])


def piece_corners(t):
    """World corners of the boxes around every part of every variant of type t."""
    info = CATALOGUE[t]
    half_height = {"cube": 0.5, "sphere": 0.5, "cylinder": 1.0, "capsule": 1.0}
    corners = []
    for v in info["variants"]:
        at = v.get("at", (0, 0, 0)) if t == "Other" else (0, 0, 0)
        turn = v.get("rot", (0, 0, 0))[1] if t == "Other" else 0
        for p in info["model"](v):
            sx, sy, sz = (abs(c) for c in p["scale"])
            hx, hy, hz = 0.5 * sx, half_height.get(p["kind"], 0.5) * sy, 0.5 * sz
            box = []
            for dx in (-hx, hx):
                for dy in (-hy, hy):
                    for dz in (-hz, hz):
                        e = _rot_euler((dx, dy, dz), p["rot"])
                        own = _rot_y((p["pos"][0] + e[0], p["pos"][1] + e[1], p["pos"][2] + e[2]), turn)
                        local = (own[0] + at[0], own[1] + at[1], own[2] + at[2])
                        w = _rot_y(local, info.get("rot", (0, 0, 0))[1])
                        box.append(tuple(w[k] + info["pos"][k] for k in range(3)))
            # The world box around the part, as the engine bounds a turned mesh.
            lo = [min(c[k] for c in box) for k in range(3)]
            hi = [max(c[k] for c in box) for k in range(3)]
            corners += [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]
    return corners


def free_band(w, h):
    """Bottom and top of the screen the open panel and the title bar leave free, as viewport shares."""
    # The canvas matches width and height half and half against its 1080 x 1920 design.
    scale = math.sqrt((w / 1080.0) * (h / 1920.0))
    return PANEL_HEIGHT * scale / h, 1 - TITLE_HEIGHT * scale / h


def project(cam, pitch, yaw, point, w, h):
    p, y = math.radians(pitch), math.radians(yaw)
    f = (math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p))
    r = (math.cos(y), 0.0, -math.sin(y))
    u = (f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2], f[0] * r[1] - f[1] * r[0])
    d = [point[k] - cam[k] for k in range(3)]
    z = sum(d[k] * f[k] for k in range(3))
    if z <= 0.05:
        return None
    tv = math.tan(math.radians(CAMERA_FOV) / 2)
    th = tv * w / h
    return (0.5 + 0.5 * sum(d[k] * r[k] for k in range(3)) / (z * th),
            0.5 + 0.5 * sum(d[k] * u[k] for k in range(3)) / (z * tv))


def fits(cam, pitch, yaw, corners):
    for w, h in SCREENS:
        lo, hi = free_band(w, h)
        for c in corners:
            v = project(cam, pitch, yaw, c, w, h)
            if v is None or not (0.03 <= v[0] <= 0.97 and lo + 0.03 <= v[1] <= hi - 0.03):
                return False
    return True


def inside_room(p):
    return abs(p[0]) <= ROOM_HALF and abs(p[2]) <= ROOM_HALF and ROOM_LOW <= p[1] <= ROOM_HIGH


def fit_along(corners, focus, d, least=MIN_CAMERA_DISTANCE, offsets=None):
    """(distance, pitch offset) of the nearest camera along unit direction d from focus that sees every
    corner whole above the panel from inside the room; None when none does. Also the farthest distance."""
    at = lambda dist: tuple(focus[k] + d[k] * dist for k in range(3))
    # The ray leaves the room once for good (a piece on the floor starts below the lowest view).
    steps = [0.5 + 0.05 * i for i in range(240)]
    inside = [x for x in steps if inside_room(at(x))]
    farthest = max(inside) if inside else 0.5
    for dist in inside:
        if dist < least / 1.08:
            continue
        cam = at(dist)
        for offset in offsets or PITCH_OFFSETS:
            pitch, yaw, _ = yaw_pitch(cam, focus, offset)
            if fits(cam, pitch, yaw, corners):
                return (dist, offset), farthest
    return None, farthest


# Looking a little down from the piece puts it higher on the screen, above the panel; pieces on the floor
# may want more.
PITCH_OFFSETS = (PITCH_OFFSET, 6, 14, 18, 2, 22)


def area_view(t):
    """(focus, camera position, rotation) of type t's area: the nearest camera from which every variant is seen
    whole above the panel from inside the room, along the catalogue's direction or the nearest direction to it
    that allows one; the room's surfaces have views of their own."""
    if t in SURFACE_VIEWS:
        cam, focus = SURFACE_VIEWS[t]
        return focus, cam, yaw_pitch(cam, focus, 0)
    corners = piece_corners(t)
    focus = tuple((min(c[k] for c in corners) + max(c[k] for c in corners)) / 2 for k in range(3))
    d = CATALOGUE[t]["cam"]
    least = CATALOGUE[t].get("least", MIN_CAMERA_DISTANCE)
    offsets = ((CATALOGUE[t]["pitch"],) if "pitch" in CATALOGUE[t] else ()) + PITCH_OFFSETS
    yaw0 = math.degrees(math.atan2(d[0], d[2]))
    rise0 = math.degrees(math.atan2(d[1], math.hypot(d[0], d[2])))
    best = None
    for turn in sorted(range(-90, 91, 10), key=lambda a: (abs(a), a)):
        for tilt in sorted(range(-30, 41, 5), key=lambda a: (abs(a), a)):
            if best and abs(turn) + abs(tilt) >= best[0]:
                continue
            y, r = math.radians(yaw0 + turn), math.radians(max(-5, min(70, rise0 + tilt)))
            u = (math.sin(y) * math.cos(r), math.sin(r), math.cos(y) * math.cos(r))
            found, farthest = fit_along(corners, focus, u, least, offsets)
            if found:
                best = (abs(turn) + abs(tilt), u, found, farthest)
    if best is None:
        raise SystemExit("make_build_scene.py: no view inside the room shows every %s whole" % t)
    _, u, (dist, offset), farthest = best
    # A little room around it reads better than a piece touching the edges.
    dist = min(max(dist * 1.08, least), farthest)
    cam = tuple(focus[k] + u[k] * dist for k in range(3))
    # Farther off, the look the type asks for may fit where it did not nearer.
    for o in offsets:
        pitch, yaw, _ = yaw_pitch(cam, focus, o)
        if fits(cam, pitch, yaw, corners):
            offset = o
            break
    return focus, cam, yaw_pitch(cam, focus, offset)


def place(node, v):
    """Puts a piece of Other at its own spot, turned as it stands there."""
    node["position"] = v3(v["at"])
    if any(v.get("rot", (0, 0, 0))):
        node["rotation"] = v3(v["rot"])


def model_nodes(t):
    info = CATALOGUE[t]
    models = []
    for i, v in enumerate(info["variants"]):
        parts = info["model"](v)
        node = {"name": "%s%d%s" % (t, i, v["name"]), "active": False,
                "children": [primitive_node(p, "Part%d" % k) for k, p in enumerate(parts)]}
        if t == "Other":
            place(node, v)
            node["children"].append({"name": "Effect", "position": [0, 0.5, 0]})
        models.append(node)
    return models


def ghost_node(t):
    """Faint copies of the variants, one shown where the piece goes while its tab is open and nothing
    of it stands in the room (for Other, one at every owned spot left empty)."""
    info = CATALOGUE[t]
    ghosts = []
    for i, v in enumerate(info["variants"]):
        kids = []
        for k, p in enumerate(info["model"](v)):
            n = primitive_node(dict(p, shadows=False), "Part%d" % k)
            n["components"] = [renderer(dict(p, shadows=False), GHOST_MATERIAL)]
            kids.append(n)
        g = {"name": "Ghost%d" % i, "active": False, "children": kids}
        if t == "Other":
            place(g, v)
        ghosts.append(g)
    return {"name": "Ghost", "components": [{"type": "BuildGhost", "furnitureType": t, "models": "../Models"}],
            "children": ghosts}


def furniture_node(t):
    info = CATALOGUE[t]
    node = {"name": t, "position": v3(info["pos"]), "children": [{"name": "Models", "children": model_nodes(t)}]}
    if "rot" in info:
        node["rotation"] = v3(info["rot"])
    if t not in DEFAULT_TYPES:
        node["children"].append(ghost_node(t))
    if t != "Other":
        node["children"].append({"name": "Effect", "position": v3(info["effect"])})
    return node


def area_node(t):
    focus, cam, rotation = area_view(t)
    offset = [cam[k] - focus[k] for k in range(3)]
    return {"name": "Area" + t, "position": v3(focus),
            "children": [{"name": "CameraPoint", "position": v3(offset), "rotation": rotation}]}


def solid(name, kind, pos, scale, color, rot=None, shadows=True, look="lit"):
    r = {"type": "MeshRenderer", "mesh": "primitive:" + kind, "materials": ["gen:%s:%s" % (look, color)]}
    if not shadows:
        r["castShadows"] = False
    n = {"name": name, "position": v3(pos), "scale": v3(scale), "components": [r]}
    if rot:
        n["rotation"] = v3(rot)
    return n


def room_static():
    """What stays whatever the player picks: the ceiling, skirting, panelling and cornice round all four
    walls, the door, the nightstand and a ceiling light."""
    wood, trim = "#7B5235", "#FFFFFF"
    # Along the back, left, right and front walls: (middle, size) of a strip at height y, depth d.
    def strips(prefix, y, height, depth, color, shadows=True):
        out = []
        for name, pos, size, cast in (("Back", (0, y, 2.98), (6.0, height, depth), True),
                                      ("Left", (-2.98, y, 0), (depth, height, 6.0), True),
                                      ("Right", (2.98, y, 0), (depth, height, 6.0), False),
                                      ("Front", (0, y, -2.98), (6.0, height, depth), False)):
            out.append(solid(prefix + name, "cube", pos, size, color, shadows=shadows and cast))
        return out
    return {"name": "Room", "children": [
        # Lit from inside, not by the sun above it.
        solid("Ceiling", "cube", (0, CEILING + 0.05, 0), (6.2, 0.1, 6.2), "#F4EFE6", shadows=False, look="unlit"),
        solid("CeilingLight", "cylinder", (0.2, CEILING - 0.02, 0.2), (0.7, 0.02, 0.7), "#FFF6DA", shadows=False,
              look="unlit"),
        solid("CeilingLightRim", "cylinder", (0.2, CEILING - 0.01, 0.2), (0.8, 0.02, 0.8), "#D9D2C5", shadows=False),
        solid("Nightstand", "cube", (-0.55, 0.3, 2.6), (0.55, 0.6, 0.5), wood),
        solid("SideTable", "cube", (2.65, 0.27, 1.65), (0.5, 0.54, 0.5), wood),
        solid("NightstandKnob", "sphere", (-0.55, 0.4, 2.34), (0.06, 0.06, 0.04), "#E5C07B"),
        solid("Door", "cube", (-2.97, 1.05, -1.75), (0.06, 2.1, 0.9), "#A0522D"),
        solid("DoorFrame", "cube", (-2.985, 1.1, -1.75), (0.04, 2.22, 1.06), trim),
        solid("DoorHandle", "sphere", (-2.92, 1.0, -1.45), (0.06, 0.06, 0.06), "#E5C07B"),
        # A reading lamp on the nightstand and a small framed picture over it.
        solid("LampBase", "cylinder", (-0.6, 0.62, 2.62), (0.16, 0.02, 0.16), "#B08D57"),
        solid("LampStem", "cylinder", (-0.6, 0.76, 2.62), (0.03, 0.14, 0.03), "#B08D57"),
        solid("LampShade", "cylinder", (-0.6, 0.98, 2.62), (0.3, 0.1, 0.3), "#FBEED2"),
        solid("LampGlow", "cylinder", (-0.6, 0.875, 2.62), (0.26, 0.005, 0.26), "#FFF3CF", shadows=False,
              look="unlit"),
        solid("FrameSmall", "cube", (-0.62, 1.62, 2.975), (0.42, 0.52, 0.03), "#7B5235"),
        solid("FrameMat", "cube", (-0.62, 1.62, 2.955), (0.34, 0.44, 0.02), "#F7F3EA", shadows=False),
        solid("FrameSky", "cube", (-0.62, 1.65, 2.945), (0.26, 0.3, 0.01), "#AED6F1", shadows=False),
        solid("FrameHill", "cube", (-0.62, 1.5, 2.94), (0.26, 0.08, 0.01), "#7FBF7F", shadows=False),
        solid("FrameSun", "sphere", (-0.56, 1.72, 2.938), (0.07, 0.07, 0.01), "#F4D03F", shadows=False),
    ] + strips("Skirting", 0.06, 0.12, 0.04, trim) + strips("Cornice", CEILING - 0.05, 0.1, 0.06, trim, shadows=False)
        # Painted panelling under a rail, as in the levels' rooms, whatever paper is above it.
        + strips("Wainscot", 0.48, 0.96, 0.03, "#F2ECE2", shadows=False)
        + strips("DadoRail", 0.96, 0.05, 0.06, trim, shadows=False)}


# ---------------------------------------------------------------- the build scene's interface

PANEL = "#FFF8EC"
INK = "#4A3B2C"
ACCENT = "#F08A3C"
TAB_SIZE = (148, 140)
TABS_PER_LINE = 6


def tip_marker(rt):
    """The new-furniture mark: a small red dot, hidden until something is new."""
    return {"name": "Tip", "active": False, "components": [rt, image("#FFFFFF", "icons/IconTip.png", raycast=False)]}


def item_node(name, icon, type_name, build_index, is_on, active=True):
    """One piece in a list: a card with its icon; chosen, an orange rim and a check; new, a red dot."""
    node = {"name": name, "components": [
        rect(size=(176, 176)), look.shadow_image(30),
        {"type": "Toggle", "isOn": is_on, "group": ".." if is_on is not None else None, "graphic": "Check",
         "targetGraphic": "Face"},
        {"type": "BuildItem", "furnitureType": type_name, "buildIndex": build_index}],
        "children": [
            {"name": "Face", "components": [look.face_rect(30), look.rounded("#FFFFFF", 30, raycast=False)]},
            {"name": "Icon", "components": [rect(pos=(0, look.DROP), size=(140, 140)),
                                            image("#FFFFFF", icon, raycast=False)]},
            {"name": "Check", "components": [look.face_rect(30, inset=-4),
                                             image(ACCENT, "gen:ring:24:5", raycast=False, imageType="Sliced",
                                                   sliceScale=1.42),
                                             {"type": "CanvasGroup", "blocksRaycasts": False}],
             "children": [{"name": "Mark", "components": [rect((1, 1), pivot=(1, 1), pos=(10, 10), size=(52, 52)),
                                                          image("#FFFFFF", "icons/IconCheck.png", raycast=False)]}]},
            tip_marker(rect((0, 1), pivot=(0.5, 0.5), pos=(22, -20), size=(40, 40)))]}
    if is_on is None:
        del node["components"][2]["group"]
        node["components"][2]["isOn"] = False
    if not active:
        node["active"] = False
    return node


def list_page(t):
    page = {"name": t, "components": [stretch(), {"type": "CanvasGroup", "alpha": 0, "interactable": False,
                                                  "blocksRaycasts": False}],
            "children": [
                label("Title", t, 40, INK, "Furniture/" + t,
                      [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 56))], style="Bold"),
                {"name": "Content", "components": [
                    rect((0, 1), (1, 1), (0.5, 1), (0, -60), (0, 196)),
                    {"type": "LayoutGroup", "axis": "Horizontal", "spacing": 22, "childAlignment": "UpperCenter",
                     "paddingTop": 6}],
                 "children": []}]}
    content = page["children"][1]
    if t == "Other":
        page["components"].append({"type": "BuildOtherContent", "content": "Content", "itemTemplate": "../ItemTemplate",
                                   "models": "/FurnitureModel/Other/Models"})
    else:
        content["components"].append({"type": "ToggleGroup"})
        first = icon_of(t, 0) if t in DEFAULT_TYPES else "icons/IconNone.png"
        content["children"].append(item_node("Item0", first, t, 0, True))
        page["components"].append({"type": "BuildContent", "content": "Content", "furnitureType": t,
                                   "itemTemplate": "../ItemTemplate", "models": "/FurnitureModel/%s/Models" % t})
    return page


def tab_node(t, first):
    """One tab: its icon and name on a card; the open tab has an orange rim on a warm tint."""
    return {"name": t, "active": False, "components": [
        rect(size=TAB_SIZE), look.shadow_image(26),
        {"type": "Toggle", "isOn": first, "group": "..", "graphic": "On", "targetGraphic": "Face"},
        {"type": "BuildTab", "furnitureType": t, "page": "/Canvas/SwitchContent/Lists/" + t}],
        "children": [
            {"name": "Face", "components": [look.face_rect(26), look.rounded("#FFFFFF", 26, raycast=False)]},
            {"name": "On", "components": [look.face_rect(26), look.rounded("#FFE9D2", 26, raycast=False),
                                          {"type": "CanvasGroup", "blocksRaycasts": False}],
             "children": [{"name": "Rim", "components": [stretch(), image(ACCENT, "gen:ring:24:5", raycast=False,
                                                                         imageType="Sliced", sliceScale=1.08)]}]},
            {"name": "Icon", "components": [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(78, 78)),
                                            image("#FFFFFF", tab_icon(t), raycast=False)]},
            label("Label", t, 27, INK, "Furniture/" + t, [rect((0, 0), (1, 0), (0.5, 0), (0, 16), (-8, 40))],
                  style="Bold"),
            tip_marker(rect((1, 1), pivot=(0.5, 0.5), pos=(-14, -14), size=(36, 36)))]}


def canvas_node():
    calls = lambda method: [look.call("/BuildManager", "BuildManager", method)]
    tabs_height = 2 * TAB_SIZE[1] + 12
    panel = {"name": "SwitchContent", "components": [
        rect((0, 0), (1, 0), (0.5, 0.5), (0, -PANEL_HEIGHT / 2), (0, PANEL_HEIGHT)),
        image("#00000000")],
        "children": [
            # Its face runs on below the screen, so only the top corners are round; the shadow falls upwards.
            {"name": "Shadow", "components": [rect((0, 0), (1, 1), (0.5, 0.5), (0, -30), (60, 100)),
                                              image("#00000040", look.SHADOW_SPRITE, raycast=False,
                                                    imageType="Sliced", sliceScale=4)]},
            {"name": "Face", "components": [rect((0, 0), (1, 1), (0.5, 0.5), (0, -40), (0, 80)),
                                            look.rounded(PANEL, 48, raycast=False)]},
            {"name": "Grip", "components": [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(120, 10)),
                                            look.rounded("#E4D6C2", 5, raycast=False)]},
            {"name": "Tabs", "components": [
                rect((0, 1), (1, 1), (0.5, 1), (0, -34), (-40, tabs_height)),
                {"type": "LayoutGroup", "axis": "Horizontal", "spacing": 10, "lineSpacing": 12,
                 "perLine": TABS_PER_LINE, "childAlignment": "UpperCenter"},
                {"type": "ToggleGroup"}],
             "children": [tab_node(t, i == 0) for i, t in enumerate(TYPES)]},
            {"name": "Lists", "components": [rect((0, 0), (1, 1), (0.5, 1), (0, -(tabs_height + 56)),
                                                  (-40, -(tabs_height + 56)))],
             "children": [list_page(t) for t in TYPES] + [item_node("ItemTemplate", None, "Bed", 0, None, False)]},
            label("Hint", "Win tasks to earn furniture", 30, "#8A7A66", "Reward/Progress",
                  [rect((0, 0), (1, 0), (0.5, 0), (0, 26), (0, 50))], style="Bold"),
            look.button("CloseBtn", rect((1, 1), pivot=(1, 0.5), pos=(-28, 0), size=(230, 100)), "#C0504D", "Close",
                        40, "Build/Close", calls("CloseSwitchFurniture"), radius=40, active=False)]}
    return {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}, rect(size=(1080, 1920))],
            "children": [
                {"name": "TitleBar", "components": [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, TITLE_HEIGHT))],
                 "children": [
                     {"name": "Plate", "components": [rect((0.5, 1), pivot=(0.5, 1), pos=(110, -44), size=(640, 118)),
                                                      look.shadow_image(50, raycast=False)],
                      "children": [
                          {"name": "Face", "components": [look.face_rect(50),
                                                          look.rounded("#FFFFFFE8", 50, raycast=False)]},
                          label("Title", "Decorate your room", 50, INK, "Build/Title",
                                [look.face_rect(50, inset=14)], style="Bold")]}]},
                look.button("BackBtn", rect((0, 1), pivot=(0, 1), pos=(30, -44), size=(230, 118)), "#3F6FB5", "Back",
                            44, "Build/Back", calls("BackGameScene"), radius=50),
                look.button("OpenBtn", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 110), size=(500, 160)), ACCENT,
                            "Furniture", 56, "Build/Open", calls("OpenSwitchFurniture"), radius=60),
                panel]}


def switch_effect_node():
    return {"name": "SwitchEffect", "active": False, "rotation": [-90, 0, 0], "components": [
        {"type": "ParticleEffect", "duration": 0.4, "loop": False, "startLifetime": 0.7, "startSpeed": 2.4,
         "startSize": 0.16, "startColor": [1, 0.93, 0.55, 1], "endAlpha": 0, "gravity": 0.2, "emissionRate": 0,
         "bursts": [{"time": 0, "count": 36}], "shape": "Sphere", "shapeRadius": 0.25, "playOnAwake": True,
         "worldSpace": True},
        {"type": "ParticleSystemStatus"}]}


def initial_ownership():
    """What a new player owns: the default model of every type that has one."""
    return [{"furnitureType": t, "unlockedInfos": [], "switchIndex": 0, "isDefault": True} for t in DEFAULT_TYPES]


def build_scene(owned=None):
    default_cam, default_look = DEFAULT_VIEW
    nodes = [
        {"prefab": "IconManager"},
        {"name": "Sun", "rotation": [50, -38, 0],
         # A closed room: the walls the sun does not reach are lit by what the room throws back.
         "components": [{"type": "Light", "color": "#FFF4E0", "intensity": 0.62, "ambientColor": [0.8, 0.78, 0.8, 1],
                         "groundAmbient": 0.8}]},
        {"name": "CameraDefaultPoint", "position": v3(default_cam), "rotation": yaw_pitch(default_cam, default_look, 0),
         "children": [{"name": "Main Camera", "tag": "MainCamera",
                       "components": [{"type": "Camera", "fieldOfView": CAMERA_FOV, "nearClipPlane": 0.05,
                                       "backgroundColor": "#EDE4D6"}]}]},
        room_static(),
        {"name": "FurnitureModel", "children": [furniture_node(t) for t in TYPES]},
        {"name": "Map", "children": [area_node(t) for t in TYPES]},
        switch_effect_node(),
        canvas_node(),
        {"name": "BuildManager", "components": [{
            "type": "BuildManager", "furnitureModel": "/FurnitureModel", "closeBtn": "/Canvas/SwitchContent/CloseBtn",
            "switchContent": "/Canvas/SwitchContent", "tabs": "/Canvas/SwitchContent/Tabs", "map": "/Map",
            "mainCamera": "/CameraDefaultPoint/Main Camera", "cameraDefaultPoint": "/CameraDefaultPoint",
            "switchEffect": "/SwitchEffect",
            # Before any level has stored what the player owns, the room shows the defaults.
            "unlockedFurnitureList": initial_ownership() if owned is None else owned}]},
    ]
    return {"nodes": nodes}


# ---------------------------------------------------------------- prefabs

def icon_manager_prefab():
    lists = {field: [icon_name(t, i) for i in range(len(CATALOGUE[t]["variants"]))] for t, field in ICON_LISTS.items()}
    return {"name": "IconManager", "components": [dict({"type": "IconManager"}, **lists)]}


def reward_panel_prefab():
    """Placed as a child of the level menu after its "GameOver" panel, so it draws above it.

    A wide card above the game-over title: the furniture being earned with its progress on
    the left, the offer's "AdBtn" and "NoThanks" on the right. No button of the end of a task
    (skip, Next or Restart, the offer, Continue, Build, Settings) lies where another is, so a
    tap meant for one never lands on the next."""
    ownership = initial_ownership()
    icon_box = lambda: rect(pos=(-230, -16), size=(240, 240))
    no_thanks = {"name": "NoThanks", "scale": [0, 0, 0], "components": [
        rect(pos=(200, -150), size=(360, 80)), image("#00000000"), {"type": "Button", "interactable": False,
                                                                     "onClickCalls": []}],
        "children": [label("Label", "No, thanks", 40, "#7A6A58", "Reward/NoThanks", style="Bold")]}
    # Hung from the top edge, as the title is: on a taller screen the two keep their gap.
    panel = {"name": "RewardContent", "components": [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -200), (900, 430)),
                                                      {"type": "CanvasGroup", "alpha": 0}],
             "children": [
                 {"name": "Shadow", "components": [look.shadow_rect(44, 10), look.shadow_image(44, raycast=False)]},
                 {"name": "Card", "components": [stretch(), look.rounded(PANEL, 44, raycast=False)]},
                 # A tab on the card's top edge says what it is.
                 {"name": "Ribbon", "components": [rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, 0), size=(480, 84)),
                                                   look.rounded(ACCENT, 42, raycast=False)]},
                 label("Title", "New furniture", 44, "#FFFFFF", "Reward/Title",
                       [rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, 0), size=(460, 84))], style="Bold"),
                 {"name": "Well", "components": [rect(pos=(-230, -16), size=(264, 264)),
                                                 look.rounded("#F1E6D6", 40, raycast=False)]},
                 {"name": "Bg", "components": [icon_box(), image([0.45, 0.45, 0.45, 0.55], raycast=False)]},
                 {"name": "Active", "components": [icon_box(), image("#FFFFFF", raycast=False, imageType="Filled",
                                                                     fillMethod="Vertical", fillOrigin=0,
                                                                     fillAmount=0)]},
                 label("Text", "0%", 56, INK, None, [rect(pos=(-230, -182), size=(400, 66))], style="Bold"),
                 {"name": "Done", "scale": [2, 2, 2], "rotation": [0, 0, 12],
                  "components": [rect(pos=(-110, 70), size=(250, 80)), look.rounded("#2EAD5B", 40, raycast=False),
                                 {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}],
                  "children": [label("Label", "Received", 40, "#FFFFFF", "Reward/Done", style="Bold")]},
                 look.button("AdBtn", rect(pos=(200, 0), size=(420, 150)), "#3F6FB5", "Watch an ad", 50, "Ad/Watch",
                             [], radius=44, scale=[0, 0, 0], extra=[{"type": "AdButtonStatus"}]),
                 no_thanks]}
    panel["children"][-2]["children"].append({"prefab": "AdLoad"})
    return {"name": "LevelReward", "components": [
        stretch(),
        {"type": "LevelReward", "rewardContent": "RewardContent", "buildTip": "../Build/Tip",
         "levelRewardData": {"curRewardIndex": 0, "doneProgress": 0, "maxProgress": 0},
         "allRewardInfos": reward_order(), "unlockedFurnitureList": ownership}],
        "children": [panel]}


# ---------------------------------------------------------------- writing

# A paper's repeat across a wall (6.2 m by 3.2 m): about 0.7 m, as in the levels' rooms.
WALL_REPEATS = (9, 4.6)


def wallpaper(name, pattern, paper, ink, ink2):
    """A wall finish drawn as the levels' papers are; returns its texture's path."""
    rel = "textures/finishes/%s.png" % name
    write_canvas(rel, getattr(wallpapers, pattern)(256, paper, ink, ink2))
    return rel


def dump(obj, path):
    with open(os.path.join(CONTENT, path), "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    os.makedirs(os.path.join(CONTENT, "icons"), exist_ok=True)
    for t in TYPES:
        if t not in ICON_LISTS:
            continue
        for i, v in enumerate(CATALOGUE[t]["variants"]):
            draw_icon(t, v, os.path.join(CONTENT, icon_name(t, i)), TYPE_BG[t])
    draw_markers()
    for t in ("Floor", "Wall"):
        for i, v in enumerate(CATALOGUE[t]["variants"]):
            name = "Furniture%s%d" % (t, i)
            if "paper" in v:
                v["texture"] = wallpaper(name, *v["paper"])
            repeat = v.get("repeat", WALL_REPEATS if "paper" in v else (3, 3) if t == "Floor" else (2, 1))
            dump({"color": v.get("tint", "#FFFFFF"), "look": "Lit", "textures": {"_MainTex": v["texture"]},
                  "mainTextureScale": list(repeat)}, "materials/%s.json" % name)
            v["material"] = name
    dump(icon_manager_prefab(), "prefabs/IconManager.json")
    dump(reward_panel_prefab(), "prefabs/RewardPanel.json")
    dump(build_scene(), "scenes/Build.json")


if __name__ == "__main__":
    main()
