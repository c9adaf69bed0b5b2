"""Scene nodes, primitive models and the generated prop meshes they draw."""

import os
import shutil

import meshgen

from .writer import ROOT


def node(name, components=None, children=None, pos=None, rot=None, scale=None, active=True, tag=None, layer=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if not active:
        n["active"] = False
    if pos is not None:
        n["position"] = list(pos)
    if rot is not None:
        n["rotation"] = list(rot)
    if scale is not None:
        n["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, scale]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mat(color):
    return "gen:lit:" + color


def model(name, kind, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, material=None, layer=None, **kw):
    """One primitive mesh; `kind` is cube, sphere, cylinder, capsule, plane or quad."""
    comp = {"type": "MeshRenderer", "mesh": "primitive:" + kind, "materials": [material or mat(color)]}
    return node(name, [comp], pos=pos, rot=rot, scale=scale, layer=layer, **kw)


# Meshes of the room's furniture and the hands, one file per shape and size; rewritten on each run.
PROP_MESHES = "meshes/props"
_props_written = set()
_bounds = {}  # mesh file -> (lo, hi) of its vertices


def mm_key(v):
    return str(int(round(v * 1000)))


def shape(name, key, build, color="", pos=(0, 0, 0), rot=None, material=None, active=True, children=None):
    """A node drawing the generated mesh `key` (built by `build()` the first time it is asked for)."""
    rel = "%s/%s.obj" % (PROP_MESHES, key)
    if rel not in _props_written:
        mesh = build()
        meshgen.write_obj(rel, mesh, key)
        _props_written.add(rel)
        _bounds[rel] = tuple(tuple(f(p[i] for p in mesh.positions) for i in range(3)) for f in (min, max))
    comp = {"type": "MeshRenderer", "mesh": rel, "materials": [material or mat(color)]}
    return node(name, [comp], children, pos=pos, rot=rot, active=active)


def rbox(name, size, color, pos=(0, 0, 0), radius=0.02, rot=None, material=None, steps=None):
    """A box with rounded edges, centred on `pos`; small roundings get fewer steps."""
    radius = min([radius] + [v / 2 for v in size])
    if steps is None:
        steps = 1 if radius < 0.012 else 2
    key = "Box_%s_r%s_%d" % ("x".join(mm_key(v) for v in size), mm_key(radius), steps)
    return shape(name, key, lambda: meshgen.rounded_box(size, radius=radius, steps=steps), color, pos, rot, material)


def clear_prop_meshes():
    shutil.rmtree(os.path.join(ROOT, PROP_MESHES), ignore_errors=True)
    _props_written.clear()
    _bounds.clear()


def bounds(parts):
    """(lo, hi) in the parts' own axes of every generated mesh they draw, children included."""
    points = []

    def corners(lo, hi):
        return [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]

    def walk(n):
        pts = []
        for c in n.get("components") or []:
            if c.get("type") == "MeshRenderer" and c.get("mesh") in _bounds:
                pts += corners(*_bounds[c["mesh"]])
        for child in n.get("children", []):
            pts += walk(child)
        if not pts:
            return []
        m = meshgen.Mesh()
        m.positions, m.normals, m.uvs = pts, [(0.0, 1.0, 0.0)] * len(pts), [(0.0, 0.0)] * len(pts)
        scale = n.get("scale", (1, 1, 1))
        return m.moved(n.get("position", (0, 0, 0)), n.get("rotation", (0, 0, 0)), scale).positions

    for p in parts:
        points += walk(p)
    return tuple(tuple(f(p[i] for p in points) for i in range(3)) for f in (min, max))


def on_layer(n, layer):
    """Puts a subtree on one layer."""
    n["layer"] = layer
    for c in n.get("children", []):
        on_layer(c, layer)
    return n


def casting_no_shadows(n):
    """Takes a subtree's meshes out of the shadow map (what moves with the player's view)."""
    for c in n.get("components") or []:
        if c.get("type") in ("MeshRenderer", "SkinnedMeshRenderer"):
            c["castShadows"] = False
    for c in n.get("children", []):
        casting_no_shadows(c)
    return n
