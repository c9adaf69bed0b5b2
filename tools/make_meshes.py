#!/usr/bin/env python3
"""Ships the meshes made by hand: each OBJ file under tools/handmade/meshes/ (edit those) becomes
content/meshes/<name>.mesh, the engine's binary form (tools/meshgen.py), so that content/ holds
only what a generator writes and `scripts/content --check` proves it.

Run from the repository root: python3 tools/make_meshes.py
"""

import os
import shutil

import meshgen

TOOLS = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(TOOLS, "handmade", "meshes")


def main():
    names = sorted(n for n in os.listdir(SOURCES) if n.endswith(".obj"))
    for name in names:
        source = os.path.join(SOURCES, name)
        with open(source, encoding="utf-8") as f:
            text = f.read()
        rel = "meshes/" + name
        meshgen.write_bytes(meshgen.shipped_name(rel), meshgen.obj_bytes(text, os.path.relpath(source, TOOLS)))
        if meshgen.OBJ_DIR:
            os.makedirs(os.path.join(meshgen.OBJ_DIR, "meshes"), exist_ok=True)
            shutil.copyfile(source, os.path.join(meshgen.OBJ_DIR, rel))
    print("wrote %d hand-made meshes" % len(names))


if __name__ == "__main__":
    main()
