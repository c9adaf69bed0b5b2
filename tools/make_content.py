#!/usr/bin/env python3
"""Writes the game's scene content: the scene list, the loading scene, the
level base prefab, the forty level rooms, the hand's animator, the sound
table, the camera blends and the room materials, and runs the task families'
writers in tools/families/. (The decoration scene, its icons and the reward
panel come from tools/make_build_scene.py; scripts/content runs both.)

Everything is built from the pieces in tools/content/ (UI elements, primitive
models, and furniture and hands on meshes generated into content/meshes/props)
so the scenes stay consistent; the output is plain scene JSON
(docs/scene-format.md) that can be read and edited, but edits belong here:
run again after a change.

Run from the repository root: python3 tools/make_content.py
"""

# The families (tools/families/) build their prefabs from these pieces and import them from here.
from content.writer import write
from content.nodes import casting_no_shadows, mat, model, node, on_layer, rbox, shape  # noqa: F401
from content.ui import (PROMPT_SCALE, button, call, image, label, panel, rect, stretch,  # noqa: F401
                        task_prompt, text_node, ui)
from content.hands import HAND_LAYER, NO_HANDS  # noqa: F401

from content.hint_icons import hint_icons
from content.hands import hand_animator
from content.level_base import level_base
from content.levels import LEVELS, all_kinds, family_modules, level_scene, plan_levels
from content.loading import loading_scene
from content.nodes import clear_prop_meshes
from content.resources import materials, resources


def main():
    clear_prop_meshes()
    materials()
    resources()
    hint_icons()
    write("animators/Hand.json", hand_animator())
    write("prefabs/LevelBase.json", level_base())
    write("scenes/Loading.json", loading_scene())
    modules = family_modules()
    for m in modules:
        m.write()
    kinds = all_kinds(modules)
    names = ["Loading"] + ["Level%02d" % i for i in range(1, LEVELS + 1)] + ["Build"]
    for i, (theme, level_kinds) in enumerate(plan_levels(kinds), start=1):
        write("scenes/Level%02d.json" % i, level_scene(i, theme, level_kinds))
    write("scenes/scenes.json", {"scenes": names})
    print("wrote %d scenes, the level base, materials and the hand animator" % len(names))


if __name__ == "__main__":
    main()
