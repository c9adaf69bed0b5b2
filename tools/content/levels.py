"""The forty levels: the task kinds, which of them each level holds, and each level's scene."""

import os
import random
import sys

from .rooms import THEMES, room
from .placement import SURFACES, instance_set, place_tasks


LEVELS = 40


# The tasks of the fridge and microwave families; the other families list theirs in
# tools/families/<module>.py (KINDS) and write their own prefabs there (write()).
BUILTIN_KINDS = [
    {"task": "Microwave", "model": "MicrowaveModel", "family": "microwave", "surface": "back", "half": 0.45,
     "levelType": "Default", "easy": True, "themes": ["kitchen"]},
    {"task": "FridgeOneDoor", "model": "FridgeOneDoorModel", "family": "fridge", "class": "Fridge", "surface": "back", "half": 0.53,
     "levelType": "Default", "easy": True, "themes": ["kitchen"]},
    {"task": "FridgeTwoDoor", "model": "FridgeTwoDoorModel", "family": "fridge", "class": "Fridge", "surface": "back", "half": 0.53,
     "levelType": "Default", "themes": ["kitchen"]},
    {"task": "FridgeWide", "model": "FridgeWideModel", "family": "fridge", "class": "Fridge", "surface": "back", "half": 0.68,
     "levelType": "Default", "themes": ["kitchen"]},
]


def family_modules():
    """The content modules in tools/families/, in name order."""
    import importlib
    folder = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "families")
    if not os.path.isdir(folder):
        return []
    if os.path.dirname(folder) not in sys.path:
        sys.path.insert(0, os.path.dirname(folder))
    names = sorted(f[:-3] for f in os.listdir(folder) if f.endswith(".py") and not f.startswith("_"))
    return [importlib.import_module("families." + n) for n in names]


def all_kinds(modules):
    kinds = list(BUILTIN_KINDS)
    for m in modules:
        for k in getattr(m, "KINDS", []):
            missing = [f for f in ("task", "family", "surface", "half", "levelType") if f not in k]
            if missing:
                raise SystemExit("%s: a kind lacks %s" % (m.__name__, ", ".join(missing)))
            if k["surface"] not in SURFACES:
                raise SystemExit("%s: %s: surface %r is not one of %s" % (m.__name__, k["task"], k["surface"],
                                                                        ", ".join(SURFACES)))
            kinds.append(k)
    return kinds


# Tasks a room may hold per surface (the spots are in placement.py).
SURFACE_ROOM = {"back": 3, "floor": 2, "table": 1, "side": 2, "corner": 1}
FLOOR_AND_TABLE = 2


def task_class(k):
    """The task family a kind belongs to for planning: its class (the fridge's three prefabs are one)."""
    return k.get("class", k["task"])


# Families a player could not tell apart in one room: both sweep rubbish from the floor into a bin.
KIN = {"Garbage": "rubbish", "Garbage2": "rubbish"}


def kin(f):
    return KIN.get(f, f)


def plan_levels(kinds):
    """(theme, kinds) of each level: a single easy task first, then two, then mixed rooms of two to
    four tasks; every task family in at least three levels; neighbouring levels never share their set
    of families; a family at most once a room (its models are found by absolute path), and kin
    families (KIN) not together; families that name room themes go to rooms of those themes."""
    classes = {}
    for k in kinds:
        classes.setdefault(task_class(k), []).append(k)
    names = sorted(classes)
    uses = {f: 0 for f in names}
    plan = []
    previous = set()
    easy = [k for k in kinds if k.get("easy")]
    for level in range(1, LEVELS + 1):
        rnd = random.Random(9000 + level)
        theme = THEMES[(level - 1) % len(THEMES)]
        if level <= 2:
            want = 1
        elif level <= 4:
            want = 2
        else:
            want = rnd.choice([2, 3, 3, 3, 4])
        chosen = []
        room = dict(SURFACE_ROOM)
        floor_left = [FLOOR_AND_TABLE]

        def fits(k):
            if room[k["surface"]] <= 0:
                return False
            return k["surface"] not in ("floor", "table") or floor_left[0] > 0

        def take(k):
            room[k["surface"]] -= 1
            if k["surface"] in ("floor", "table"):
                floor_left[0] -= 1
            chosen.append(k)
            uses[task_class(k)] += 1

        def drop(k):
            chosen.remove(k)
            room[k["surface"]] += 1
            if k["surface"] in ("floor", "table"):
                floor_left[0] += 1
            uses[task_class(k)] -= 1

        def themed(f):
            return theme in classes[f][0].get("themes", [theme])

        if level <= 2 and easy:
            first = easy[(level - 1) % len(easy)]
            theme = first.get("themes", [theme])[0]
            take(first)
        while len(chosen) < want:
            taken = {kin(task_class(k)) for k in chosen}
            options = [f for f in names if kin(f) not in taken and any(fits(k) for k in classes[f])]
            if not options:
                break
            # The least used first; a family out of its rooms' themes counts as used twice more.
            f = min(options, key=lambda f: (uses[f] + (0 if themed(f) else 2), rnd.random()))
            fitting = [k for k in classes[f] if fits(k)]
            take(fitting[uses[f] % len(fitting)])
        if {task_class(k) for k in chosen} == previous and len(names) > len(chosen):
            # The same families as the level before: the last gives way to another family.
            last = chosen[-1]
            drop(last)
            kept = {kin(task_class(k)) for k in chosen}
            others = [f for f in names if f not in previous and kin(f) not in kept and any(fits(k) for k in classes[f])]
            if others:
                f = min(others, key=lambda f: (uses[f], rnd.random()))
                take([k for k in classes[f] if fits(k)][0])
            else:
                take(last)
        previous = {task_class(k) for k in chosen}
        plan.append((theme, chosen))
    return plan


def level_scene(level, theme, kinds):
    placed = place_tasks(level, kinds)
    return {"nodes": [
        {"prefab": "LevelBase", "set": {
            "Canvas/Menu/RoomLabel/Label": {"components": {"LocalizedText": {"argument": str(level)}}},
            "Canvas/Menu/LevelCompleted/Photo/Caption": {"components": {"LocalizedText": {"argument": str(level)}}},
            "Level": {"children": [dict({"prefab": k["task"], "position": list(pos), "rotation": list(rot)},
                                        **instance_set(k, pos, rot)) for k, pos, rot in placed]},
        }},
        room(level, theme, placed),
    ] + [{"prefab": k["model"], "position": list(pos), "rotation": list(rot)} for k, pos, rot in placed
         if k.get("model")]}
