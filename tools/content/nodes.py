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


def mm_key(v):
    return str(int(round(v * 1000)))


def shape(name, key, build, color="", pos=(0, 0, 0), rot=None, material=None, active=True, children=None):
    """A node drawing the generated mesh `key` (built by `build()` the first time it is asked for)."""
    rel = "%s/%s.obj" % (PROP_MESHES, key)
    if rel not in _props_written:
        meshgen.write_obj(rel, build(), key)
        _props_written.add(rel)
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
