"""Shapes for the content generators: rounded boxes, lathed and extruded solids, subdivided sheets,
merged with transforms and written in the engine's binary mesh form, named by their OBJ file (our
axes: +X right, +Y up, +Z forward; see "the shipped form" below), or as the blend-shape JSON the
engine reads ({"mesh": ..., "blendShapes": [{"name", "mesh"}]}).

A triangle (a, b, c) faces the side cross(b - a, c - a) points to; every builder here keeps its
faces pointing outward. Texture coordinates run 0..1 across each sheet or face, so a paint mask
or a stain texture covers a surface once.

    m = rounded_box((1.0, 0.6, 0.5), radius=0.04)
    m.merge(cylinder(0.02, 0.3).moved((0.4, 0.3, 0.26), rot=(90, 0, 0)))
    write_obj("meshes/Cabinet.obj", m, "cabinet body with a handle")

Every file is written under content/ and is committed; re-run the generator rather than editing it.
"""

import array
import json
import math
import os
import struct
import sys

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _norm(a):
    length = math.sqrt(_dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def _rotate(p, rot):
    """Euler degrees applied Z, then X, then Y, as the engine applies them."""
    x, y, z = p
    rx, ry, rz = (math.radians(a) for a in rot)
    c, s = math.cos(rz), math.sin(rz)
    x, y = x * c - y * s, x * s + y * c
    c, s = math.cos(rx), math.sin(rx)
    y, z = y * c - z * s, y * s + z * c
    c, s = math.cos(ry), math.sin(ry)
    x, z = x * c + z * s, -x * s + z * c
    return (x, y, z)


class Mesh:
    """Vertices (position, normal, uv) and triangles."""

    def __init__(self):
        self.positions, self.normals, self.uvs, self.triangles = [], [], [], []

    def vertex(self, p, n, uv=(0.0, 0.0)):
        self.positions.append(tuple(float(v) for v in p))
        self.normals.append(_norm(n))
        self.uvs.append((float(uv[0]), float(uv[1])))
        return len(self.positions) - 1

    def triangle(self, a, b, c, outward=None):
        """Adds (a, b, c); with `outward` given, flips it when it faces the other way."""
        if outward is not None:
            pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
            if _dot(_cross(_sub(pb, pa), _sub(pc, pa)), outward) < 0:
                b, c = c, b
        self.triangles.append((a, b, c))

    def quad(self, a, b, c, d, outward=None):
        self.triangle(a, b, c, outward)
        self.triangle(a, c, d, outward)

    def grid(self, rows):
        """Joins rows of vertex indices (equal lengths) into quads facing their normals."""
        for r in range(len(rows) - 1):
            for i in range(len(rows[r]) - 1):
                a, b, c, d = rows[r][i], rows[r][i + 1], rows[r + 1][i + 1], rows[r + 1][i]
                out = self.normals[a]
                self.quad(a, b, c, d, out)
        return self

    def merge(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.uvs += other.uvs
        self.triangles += [(a + base, b + base, c + base) for a, b, c in other.triangles]
        return self

    def moved(self, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
        """A copy scaled, then turned (Euler degrees), then moved."""
        m = Mesh()
        for p, n, uv in zip(self.positions, self.normals, self.uvs):
            q = _rotate((p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]), rot)
            # Normals of a scaled shape follow the inverse scale.
            k = _rotate((n[0] / scale[0], n[1] / scale[1], n[2] / scale[2]), rot)
            m.vertex((q[0] + pos[0], q[1] + pos[1], q[2] + pos[2]), k, uv)
        m.triangles = list(self.triangles)
        return m

    def with_positions(self, fn):
        """A copy whose positions are fn(position, uv); normals are made again from the faces.
        Blend shapes are built this way from their base, keeping every vertex in its place."""
        m = Mesh()
        m.positions = [tuple(fn(p, uv)) for p, uv in zip(self.positions, self.uvs)]
        m.uvs = list(self.uvs)
        m.triangles = list(self.triangles)
        m.normals = _smooth_normals(m.positions, m.triangles, self.normals)
        return m

    def with_uvs(self, fn):
        """A copy whose texture coordinates are fn(position, uv): to point a shape into an atlas
        cell, or to lay a texture from above."""
        m = Mesh()
        m.positions, m.normals, m.triangles = list(self.positions), list(self.normals), list(self.triangles)
        m.uvs = [tuple(float(v) for v in fn(p, uv)) for p, uv in zip(self.positions, self.uvs)]
        return m


def _smooth_normals(positions, triangles, fallback):
    acc = [[0.0, 0.0, 0.0] for _ in positions]
    for a, b, c in triangles:
        n = _cross(_sub(positions[b], positions[a]), _sub(positions[c], positions[a]))
        for i in (a, b, c):
            acc[i][0] += n[0]
            acc[i][1] += n[1]
            acc[i][2] += n[2]
    return [_norm(v) if _dot(v, v) > 1e-18 else fallback[i] for i, v in enumerate(acc)]


# ---------------------------------------------------------------- solids

def _rounded_axis(half, radius, steps):
    """Coordinates along one axis of a rounded box: bunched in the rounded edges, two across the flat."""
    if radius <= 0:
        return [-half, half]
    edge = [-half + radius - radius * math.cos(math.pi / 2 * i / steps) for i in range(steps + 1)]
    return edge + [-v for v in reversed(edge)]


def rounded_box(size, radius=0.0, steps=3, center=(0, 0, 0)):
    """A box of `size` whose edges and corners are rounded by `radius` (0: sharp). Each face's
    texture coordinates run 0..1 across it."""
    hx, hy, hz = (s / 2 for s in size)
    radius = max(0.0, min(radius, hx, hy, hz))
    inner = (hx - radius, hy - radius, hz - radius)
    m = Mesh()
    axes = [_rounded_axis(h, radius, steps) for h in (hx, hy, hz)]
    # (normal axis, sign, u axis, v axis)
    faces = [(0, 1, 2, 1), (0, -1, 2, 1), (1, 1, 0, 2), (1, -1, 0, 2), (2, 1, 0, 1), (2, -1, 0, 1)]
    half = (hx, hy, hz)
    for axis, sign, ua, va in faces:
        rows = []
        for v in axes[va]:
            row = []
            for u in axes[ua]:
                p = [0.0, 0.0, 0.0]
                p[axis], p[ua], p[va] = sign * half[axis], u, v
                q = [max(-inner[i], min(inner[i], p[i])) for i in range(3)]
                d = _norm(_sub(p, q)) if radius > 0 else tuple(float(sign if i == axis else 0) for i in range(3))
                pos = [q[i] + d[i] * radius for i in range(3)] if radius > 0 else p
                uv = ((u + half[ua]) / (2 * half[ua]), (v + half[va]) / (2 * half[va]))
                row.append(m.vertex([pos[i] + center[i] for i in range(3)], d, uv))
            rows.append(row)
        outward = [0.0, 0.0, 0.0]
        outward[axis] = sign
        for r in range(len(rows) - 1):
            for i in range(len(rows[r]) - 1):
                m.quad(rows[r][i], rows[r][i + 1], rows[r + 1][i + 1], rows[r + 1][i], outward)
    return m


def lathe(profile, segments=24, caps=True):
    """A solid of revolution about +Y from `profile`, a list of (radius, y) traced with the solid on
    the left: out along the bottom, up the outside, back in over the top (and down an inside wall,
    as a cup's). A radius of 0 closes the shape there; with `caps`, open ends get flat discs."""
    m = Mesh()
    rows = []
    total = sum(math.dist(profile[i], profile[i + 1]) for i in range(len(profile) - 1)) or 1
    run = 0.0
    for k, (r, y) in enumerate(profile):
        if k:
            run += math.dist(profile[k - 1], profile[k])
        # Profile normal: perpendicular to the neighbouring segments, on the side away from the
        # solid; a top going in faces up and an inside wall faces the axis.
        a = profile[max(k - 1, 0)]
        b = profile[min(k + 1, len(profile) - 1)]
        dr, dy = b[0] - a[0], b[1] - a[1]
        nr, ny = dy, -dr
        if nr == 0 and ny == 0:
            nr = 1.0
        row = []
        for s in range(segments + 1):
            t = 2 * math.pi * s / segments
            c, si = math.cos(t), math.sin(t)
            row.append(m.vertex((r * c, y, r * si), (nr * c, ny, nr * si), (s / segments, run / total)))
        rows.append(row)
    for i in range(len(rows) - 1):
        for s in range(segments):
            a, b, c, d = rows[i][s], rows[i][s + 1], rows[i + 1][s + 1], rows[i + 1][s]
            mid = _sub(m.positions[a], (0, m.positions[a][1], 0))
            out = _norm((m.normals[a][0] + m.normals[c][0], m.normals[a][1] + m.normals[c][1],
                         m.normals[a][2] + m.normals[c][2])) if _dot(mid, mid) > 0 else m.normals[c]
            m.quad(a, b, c, d, out)
    if caps:
        for (r, y), down in ((profile[0], True), (profile[-1], False)):
            if r <= 0:
                continue
            n = (0, -1 if down else 1, 0)
            centre = m.vertex((0, y, 0), n, (0.5, 0.5))
            ring = [m.vertex((r * math.cos(2 * math.pi * s / segments), y, r * math.sin(2 * math.pi * s / segments)),
                             n, (0.5 + 0.5 * math.cos(2 * math.pi * s / segments),
                                 0.5 + 0.5 * math.sin(2 * math.pi * s / segments))) for s in range(segments + 1)]
            for s in range(segments):
                m.triangle(centre, ring[s], ring[s + 1], n)
    return m


def cylinder(radius, height, segments=24, caps=True):
    """Upright, its base at y = 0."""
    return lathe([(radius, 0.0), (radius, height)], segments, caps)


def cone(radius, height, segments=24):
    return lathe([(radius, 0.0), (0.0, height)], segments, True)


def sphere(radius, segments=24, rings=12, squash=(1, 1, 1)):
    """Centred on the origin; `squash` scales it into an ellipsoid."""
    profile = [(radius * math.sin(math.pi * i / rings), -radius * math.cos(math.pi * i / rings))
               for i in range(rings + 1)]
    return lathe(profile, segments, False).moved(scale=squash)


def sheet(width, height, columns=16, rows=16, facing=(0, 0, -1)):
    """A flat rectangle of columns x rows quads centred on the origin in the XY plane, facing -Z
    (toward a camera behind it) unless `facing` is +Z. Texture (0,0) at the bottom left as seen."""
    m = Mesh()
    grid = []
    toward = 1 if facing[2] > 0 else -1
    for j in range(rows + 1):
        row = []
        for i in range(columns + 1):
            u, v = i / columns, j / rows
            # Seen from the facing side, u runs to the viewer's right.
            x = (u - 0.5) * width * (-toward)
            row.append(m.vertex((x, (v - 0.5) * height, 0), (0, 0, toward), (u, v)))
        grid.append(row)
    for j in range(rows):
        for i in range(columns):
            m.quad(grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i], (0, 0, toward))
    return m


def tiled_sheet(width, height, repeat, uv_box=(0.0, 0.0, 1.0, 1.0)):
    """A rectangle in the XY plane centred on the origin, facing -Z, cut into squares `repeat` on a
    side from its bottom left; each square maps onto `uv_box` (u0, v0, u1, v1) whole, the part
    squares at the top and right edges onto part of it. For a pattern kept in one cell of an atlas."""
    m = Mesh()
    u0, v0, u1, v1 = uv_box
    x = 0.0
    while x < width - 1e-6:
        w = min(repeat, width - x)
        y = 0.0
        while y < height - 1e-6:
            h = min(repeat, height - y)
            corners = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
            ids = [m.vertex((cx - width / 2, cy - height / 2, 0), (0, 0, -1),
                            (u0 + (u1 - u0) * (cx - x) / repeat, v0 + (v1 - v0) * (cy - y) / repeat))
                   for cx, cy in corners]
            m.quad(*ids, outward=(0, 0, -1))
            y += h
        x += w
    return m


def extrude(outline, depth, center_z=0.0):
    """A prism from a closed 2D outline in the XY plane (counter-clockwise as seen from -Z), `depth`
    along Z centred on `center_z`. Caps are fans from the outline's centroid, so keep outlines
    star-shaped about it."""
    m = Mesh()
    cx = sum(p[0] for p in outline) / len(outline)
    cy = sum(p[1] for p in outline) / len(outline)
    xs = [p[0] for p in outline]
    ys = [p[1] for p in outline]
    w, h = (max(xs) - min(xs)) or 1, (max(ys) - min(ys)) or 1
    for z, nz in ((center_z - depth / 2, -1), (center_z + depth / 2, 1)):
        centre = m.vertex((cx, cy, z), (0, 0, nz), ((cx - min(xs)) / w, (cy - min(ys)) / h))
        ring = [m.vertex((x, y, z), (0, 0, nz), ((x - min(xs)) / w, (y - min(ys)) / h)) for x, y in outline]
        for i in range(len(ring)):
            m.triangle(centre, ring[i], ring[(i + 1) % len(ring)], (0, 0, nz))
    n = len(outline)
    for i in range(n):
        (x0, y0), (x1, y1) = outline[i], outline[(i + 1) % n]
        out = (y1 - y0, -(x1 - x0), 0)
        if _dot(out, (x0 - cx, y0 - cy, 0)) < 0:
            out = (-out[0], -out[1], 0)
        a = m.vertex((x0, y0, center_z - depth / 2), out, (i / n, 0))
        b = m.vertex((x1, y1, center_z - depth / 2), out, ((i + 1) / n, 0))
        c = m.vertex((x1, y1, center_z + depth / 2), out, ((i + 1) / n, 1))
        d = m.vertex((x0, y0, center_z + depth / 2), out, (i / n, 1))
        m.quad(a, b, c, d, out)
    return m


def rounded_cylinder(radius, height, bevel=0.0, segments=24, steps=3):
    """An upright cylinder, base at y = 0, whose top and bottom rims are rounded by `bevel`."""
    bevel = max(0.0, min(bevel, radius, height / 2))
    if bevel <= 0:
        return cylinder(radius, height, segments)
    profile = [(0.0, 0.0)]
    for i in range(steps + 1):
        a = math.pi / 2 * i / steps
        profile.append((radius - bevel + bevel * math.sin(a), bevel - bevel * math.cos(a)))
    for i in range(steps + 1):
        a = math.pi / 2 * i / steps
        profile.append((radius - bevel + bevel * math.cos(a), height - bevel + bevel * math.sin(a)))
    profile.append((0.0, height))
    return lathe(profile, segments, caps=False)


def capsule(radius, length, segments=16, rings=4):
    """Upright, its base at y = 0, `length` long overall (at least 2 * radius)."""
    length = max(length, 2 * radius)
    profile = [(radius * math.sin(math.pi / 2 * i / rings), radius - radius * math.cos(math.pi / 2 * i / rings))
               for i in range(rings + 1)]
    profile += [(radius * math.cos(math.pi / 2 * i / rings),
                 length - radius + radius * math.sin(math.pi / 2 * i / rings)) for i in range(rings + 1)]
    return lathe(profile, segments, caps=False)


def frame(outer, inner, depth, radius=0.0, steps=2, offset=(0.0, 0.0)):
    """A flat rectangular ring in the XY plane: `outer` (w, h) less a hole `inner` (w, h) whose middle
    sits `offset` from the outer middle; `depth` along Z, centred on z = 0."""
    ow, oh = outer
    iw, ih = inner
    ox, oy = offset
    left, right = -ow / 2, ow / 2
    bottom, top = -oh / 2, oh / 2
    hl, hr, hb, ht = ox - iw / 2, ox + iw / 2, oy - ih / 2, oy + ih / 2
    bars = [((left + right) / 2, (ht + top) / 2, ow, top - ht),
            ((left + right) / 2, (bottom + hb) / 2, ow, hb - bottom),
            ((left + hl) / 2, (hb + ht) / 2, hl - left, ht - hb),
            ((hr + right) / 2, (hb + ht) / 2, right - hr, ht - hb)]
    m = Mesh()
    for x, y, w, h in bars:
        if w > 1e-6 and h > 1e-6:
            m.merge(rounded_box((w, h, depth), radius=min(radius, w / 2, h / 2), steps=steps, center=(x, y, 0)))
    return m


def merged(*meshes):
    m = Mesh()
    for part in meshes:
        m.merge(part)
    return m


# ---------------------------------------------------------------- files

def _r(v):
    s = ("%.5f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def obj_text(mesh, comment=""):
    lines = ["# " + line for line in comment.splitlines()] if comment else []
    lines += ["v %s %s %s" % tuple(_r(c) for c in p) for p in mesh.positions]
    lines += ["vt %s %s" % tuple(_r(c) for c in uv) for uv in mesh.uvs]
    lines += ["vn %s %s %s" % tuple(_r(c) for c in n) for n in mesh.normals]
    lines += ["f %d/%d/%d %d/%d/%d %d/%d/%d" % (a + 1, a + 1, a + 1, b + 1, b + 1, b + 1, c + 1, c + 1, c + 1)
              for a, b, c in mesh.triangles]
    return "\n".join(lines) + "\n"


def write_bytes(rel, data, root=CONTENT):
    """Writes root/<rel>: text, or bytes as they are."""
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- the shipped form
#
# Meshes are named in the generators by their OBJ file ("meshes/Bin.obj"); content/ ships each as a
# binary file beside that name ("meshes/Bin.mesh"), which the engine reads without parsing, and the
# JSON writer names the shipped file. With $HOMEFIX_OBJ_DIR set (scripts/content --obj DIR), the OBJ
# text is written there too, for a person to read.
#
# The file, little-endian:
#   8 bytes  MAGIC
#   u32      version (VERSION)
#   u32      flags: 1 normals, 2 texture coordinates
#   u32      vertex count
#   u32      index count (three per triangle)
#   u32      bytes per index (2, or 4 when there are more than 65536 vertices)
#   then     positions (3 f32 a vertex), normals (3 f32), texture coordinates (2 f32), indices
# The numbers are the float32 values the engine's OBJ reader makes of the OBJ text: the same meshes,
# bit for bit, whichever form is loaded.

MAGIC = b"\x89MSH\r\n\x1a\n"
VERSION = 1
SHIPPED = ".mesh"
OBJ_DIR = os.environ.get("HOMEFIX_OBJ_DIR")


def shipped_name(rel):
    """The asset name of the shipped file for the mesh named `rel` ("meshes/Bin.obj")."""
    return rel[:-4] + SHIPPED if rel.endswith(".obj") else rel


def shipped_names(data):
    """`data` (scene JSON) with every "mesh" naming an OBJ file naming its shipped file instead."""
    if isinstance(data, dict):
        return {k: shipped_name(v) if k == "mesh" and isinstance(v, str) else shipped_names(v) for k, v in data.items()}
    if isinstance(data, (list, tuple)):
        return [shipped_names(v) for v in data]
    return data


def _f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


_TINY = _f32(1e-9)


def _unit(n):
    """A normal as the engine's reader normalises it, in float arithmetic step by step (each step of
    a double computation rounded to float gives exactly the float result)."""
    x, y, z = n
    m = _f32(math.sqrt(_f32(_f32(_f32(x * x) + _f32(y * y)) + _f32(z * z))))
    return (_f32(x / m), _f32(y / m), _f32(z / m)) if m > _TINY else (0.0, 0.0, 0.0)


def _pack(where, positions, uvs, normals, faces):
    """The shipped file of OBJ data: `positions`, `uvs` and `normals` as the text reads them (floats),
    `faces` lists of corners (position, uv or -1, normal) counted from 0. Corners become vertices in
    the order they are first met, shared when all three numbers agree, and polygons triangle fans:
    as the engine's OBJ reader builds them."""
    pos = [tuple(_f32(c) for c in p) for p in positions]
    tex = [tuple(_f32(c) for c in t) for t in uvs]
    nrm = [_unit(tuple(_f32(c) for c in n)) for n in normals]
    ids, out_p, out_t, out_n, indices = {}, array.array("f"), array.array("f"), array.array("f"), []
    for face in faces:
        corner = []
        for key in face:
            i = ids.get(key)
            if i is None:
                p, t, n = key
                if n < 0:
                    raise ValueError("%s: a corner without a normal (every corner needs one)" % where)
                i = ids[key] = len(ids)
                out_p.extend(pos[p])
                out_t.extend(tex[t] if t >= 0 else (0.0, 0.0))
                out_n.extend(nrm[n])
            corner.append(i)
        for k in range(1, len(corner) - 1):
            indices += (corner[0], corner[k], corner[k + 1])
    if not indices:
        raise ValueError("%s: no faces" % where)
    count = len(ids)
    index_array = array.array("I" if count > 65536 else "H", indices)
    parts = [out_p, out_n, out_t, index_array]
    if sys.byteorder != "little":
        for a in parts:
            a.byteswap()
    head = MAGIC + struct.pack("<5I", VERSION, 3, count, len(indices), index_array.itemsize)
    return head + b"".join(a.tobytes() for a in parts)


def mesh_bytes(mesh, where=""):
    """The shipped file of `mesh`, from the numbers its OBJ text holds."""
    def text(v):
        return [tuple(float(_r(c)) for c in x) for x in v]
    faces = [[(a, a, a), (b, b, b), (c, c, c)] for a, b, c in mesh.triangles]
    return _pack(where, text(mesh.positions), text(mesh.uvs), text(mesh.normals), faces)


def obj_bytes(text, where):
    """The shipped file of OBJ text (v, vt, vn and f with every corner's normal given; the other
    statements are ignored, as the engine does)."""
    v, vt, vn, faces = [], [], [], []
    for number, line in enumerate(text.split("\n"), start=1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        here = "%s:%d" % (where, number)
        try:
            if words[0] in ("v", "vn", "vt"):
                size = 2 if words[0] == "vt" else 3
                nums = tuple(float(w) for w in words[1:size + 1])
                if len(nums) < size or not all(math.isfinite(x) for x in nums):
                    raise ValueError("expected %d numbers after \"%s\"" % (size, words[0]))
                {"v": v, "vn": vn, "vt": vt}[words[0]].append(nums)
            elif words[0] == "f":
                face = []
                for w in words[1:]:
                    nums = (w.split("/") + ["", ""])[:3]
                    face.append(tuple(_obj_index(s, len(lst)) for s, lst in zip(nums, (v, vt, vn))))
                if len(face) < 3 or any(c[0] < 0 for c in face):
                    raise ValueError("a face needs at least 3 corners, each with a position")
                faces.append(face)
        except ValueError as e:
            raise ValueError("%s: %s" % (here, e)) from None
    return _pack(where, v, vt, vn, faces)


def _obj_index(s, count):
    if not s:
        return -1
    i = int(s)
    i = i - 1 if i > 0 else count + i
    if not 0 <= i < count:
        raise ValueError("index %s is out of range" % s)
    return i


def write_obj(rel, mesh, comment=""):
    """Ships the mesh named `rel` ("meshes/Bin.obj") as content/<its shipped name>; returns that
    name. The OBJ text goes to $HOMEFIX_OBJ_DIR/<rel> when that is set."""
    write_bytes(shipped_name(rel), mesh_bytes(mesh, rel))
    if OBJ_DIR:
        write_bytes(rel, obj_text(mesh, comment), OBJ_DIR)
    return shipped_name(rel)


def write_blend(rel, base, shapes, comment=""):
    """Writes content/<rel> (a .json) with its base mesh and one mesh per shape beside it. `shapes`
    is a list of (name, mesh) with the base's vertices in the base's order."""
    stem = rel[:-5] if rel.endswith(".json") else rel
    for name, shape in shapes:
        if len(shape.positions) != len(base.positions):
            raise ValueError("%s: shape %s has %d vertices, the base %d"
                             % (rel, name, len(shape.positions), len(base.positions)))
    base_rel = write_obj(stem + ".obj", base, comment)
    entries = [{"name": name, "mesh": write_obj("%s_%s.obj" % (stem, name), shape, "%s: shape %s" % (comment, name))}
               for name, shape in shapes]
    write_bytes(stem + ".json", json.dumps({"mesh": base_rel, "blendShapes": entries}, indent=2) + "\n")
    return stem + ".json"
