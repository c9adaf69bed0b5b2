"""The first level's hint pictures and the victory banner's star, drawn from signed distances."""

import math

from .writer import write_png


def _capsule(px, py, ax, ay, bx, by, radius):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - radius


def _ink(dist, fill, rim=(30, 38, 51), width=5.0):
    """A shape of signed distance `dist` filled with `fill` inside a dark rim, edges smoothed over a pixel."""
    outer = max(0.0, min(1.0, 0.5 - (dist - width)))
    inner = max(0.0, min(1.0, 0.5 - dist))
    if outer <= 0:
        return (0, 0, 0, 0)
    return tuple(int(round(rim[i] + (fill[i] - rim[i]) * inner)) for i in range(3)) + (int(round(255 * outer)),)


def _polygon(px, py, points):
    """Signed distance from (px, py) to a closed polygon (negative inside)."""
    d = min(_capsule(px, py, ax, ay, bx, by, 0) for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]))
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return -d if inside else d


def star_icon():
    """A plump gold star with rounded points, a darker rim and a shine on its upper left."""
    round_by = 7
    points = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        r = (74 if i % 2 == 0 else 34) - round_by
        points.append((80 + r * math.cos(a), 84 + r * math.sin(a)))

    def star(x, y):
        d = _polygon(x, y, points) - round_by
        c = _ink(d, (255, 204, 51), rim=(214, 128, 20), width=6.0)
        if c[3] and d < -12 and math.hypot(x - 62, y - 62) < 16:
            return (255, 240, 180, c[3])
        return c
    write_png("icons/Star.png", 160, star)


def hint_icons():
    """The first level's hint pictures: a pointing hand (fingertip at 44 % across, 6 % down), a ring, an arrow."""
    def hand(x, y):
        d = min(_capsule(x, y, 70, 22, 70, 96, 13),              # index finger, up
                _capsule(x, y, 92, 80, 92, 100, 12),             # folded fingers
                _capsule(x, y, 113, 86, 113, 104, 11),
                _capsule(x, y, 132, 94, 130, 108, 10),
                _capsule(x, y, 52, 118, 38, 94, 12),             # thumb
                _capsule(x, y, 80, 118, 112, 122, 28))           # palm
        return _ink(d, (255, 255, 255))

    def ring(x, y):
        d = abs(math.hypot(x - 80, y - 80) - 66) - 6
        a = max(0.0, min(1.0, 0.5 - d))
        return (255, 255, 255, int(round(255 * a)))

    def arrow(x, y):
        d = min(_capsule(x, y, 40, 26, 96, 80, 12), _capsule(x, y, 40, 134, 96, 80, 12))
        return _ink(d, (255, 211, 63))

    write_png("icons/HintHand.png", 160, hand)
    write_png("icons/HintRing.png", 160, ring)
    write_png("icons/HintArrow.png", 160, arrow)
    star_icon()
