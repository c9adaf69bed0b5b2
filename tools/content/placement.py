"""Where a level's tasks go in its room, and the furniture that gives way to them."""

import json
import math
import os
import random

from .writer import ROOT
from .level_base import ROOM_CAMERA_POS
from .furniture import piece, table


# Spots a room offers, per surface: (x, y, z) of the task's origin and how many of the surface's
# tasks a room may hold. Back-wall and floor spots are in view at the rest yaw (90); the side
# walls and the corners are seen once the room is turned toward them (yaw 65 or 115), close enough
# to the back wall that the whole task is inside the turned view.
SURFACES = ["back", "floor", "table", "side", "corner"]
BACK_SLOTS = {1: [0.0], 2: [-0.8, 0.8], 3: [-1.3, 0.0, 1.3]}
FLOOR_SLOTS = [(1.3, 0.0), (1.6, 0.0)]
SIDE_X = 3.0
SIDE_HEIGHT = 1.6
CORNER_HEIGHT = 2.8


def face_camera_yaw(x, z):
    """Yaw that turns a task's front (local -Z) toward the room camera."""
    return math.degrees(math.atan2(x - ROOM_CAMERA_POS[0], z - ROOM_CAMERA_POS[2]))


def place_tasks(level, kinds):
    """Gives each kind of the level a spot on its surface; returns (kind, pos, rot) in level order."""
    rnd = random.Random(5000 + level)
    flip = 1 if rnd.random() < 0.5 else -1
    placed = []
    back = [k for k in kinds if k["surface"] == "back"]
    if len(back) == 3:
        # The widest in the middle, so the outer two stay inside the view.
        back.sort(key=lambda k: k["half"])
        back = [back[0], back[2], back[1]] if rnd.random() < 0.5 else [back[1], back[2], back[0]]
    jitter = 0.5 if len(back) == 1 else 0.12 if len(back) == 2 else 0.0
    for k, z in zip(back, BACK_SLOTS.get(len(back), [])):
        x = round(rnd.uniform(3.3, 3.42), 2)
        z = round(z + rnd.uniform(-jitter, jitter), 2)
        placed.append((k, (x, 0, z), (0, round(face_camera_yaw(x, z) + rnd.choice([-2, 0, 2]), 1), 0)))
    floor = [k for k in kinds if k["surface"] in ("floor", "table")]
    # Floor and table tasks stand between the camera and the back wall: each goes where neither it
    # nor a back-wall task hides the other's middle, seen from the room camera.
    busy = []  # (angle from the camera, angular half width) of what is placed
    for k, pos, _ in placed:
        d = math.hypot(pos[0] - ROOM_CAMERA_POS[0], pos[2] - ROOM_CAMERA_POS[2])
        busy.append((math.atan2(pos[2], pos[0] - ROOM_CAMERA_POS[0]), math.atan2(k["half"] + 0.1, d)))
    grounded = []  # (x, z, footprint) of the floor and table tasks placed
    for i, k in enumerate(floor):
        x = FLOOR_SLOTS[i % len(FLOOR_SLOTS)][0]
        d = x - ROOM_CAMERA_POS[0]
        # A table task hides as much as the table under it.
        footprint = max(0.75, k["half"] + 0.3) if k["surface"] == "table" else k["half"]
        best = None
        roomiest = None  # when nowhere is far enough from the others: the farthest spot in reach
        # In the view at rest if a clear spot is there, else anywhere a swipe brings into view.
        for limit in (REST_HALF_VIEW, math.radians(40)):
            for step in range(-36, 37):
                z = step * 0.05 * flip
                a, w = math.atan2(z, d), math.atan2(footprint + 0.1, math.hypot(d, z))
                if abs(a) + w > limit:
                    continue
                room_left = min([math.dist((x, z), (px, pz)) - (footprint + pf + 0.4) for px, pz, pf in grounded]
                                + [10])
                if roomiest is None or room_left > roomiest[0] + 1e-9:
                    roomiest = (room_left, z, a, w)
                if room_left < 0:
                    continue  # room to play each without the other in its camera's way
                # Each one's middle, where the tap aims, clear of the other.
                gap = min([abs(a - b) - max(w, bw) for b, bw in busy] + [10])
                # Clear of everything, nearer the middle wins; otherwise the widest gap.
                key = (gap < 0, -gap if gap < 0 else abs(z))
                if best is None or key < best[0]:
                    best = (key, z, a, w)
            if best and not best[0][0]:
                break
        if best is None:
            best = ((True, 0),) + roomiest[1:] if roomiest else ((True, 0), 0.0, 0.0, 0.0)
        _, z, a, w = best
        z = round(z, 2)
        busy.append((a, w))
        grounded.append((x, z, footprint))
        y = TABLE_TOP if k["surface"] == "table" else 0
        placed.append((k, (x, y, z), (0, round(face_camera_yaw(x, z), 1), 0)))
    sides = [k for k in kinds if k["surface"] == "side"]
    for i, k in enumerate(sides[:2]):
        side = flip if i == 0 else -flip
        # The left wall (z = +4) is seen at yaw 65, the right one at 115; local +Z into the wall.
        placed.append((k, (SIDE_X, SIDE_HEIGHT, 3.96 * side), (0, 0 if side > 0 else 180, 0)))
    corners = [k for k in kinds if k["surface"] == "corner"]
    for i, k in enumerate(corners[:2]):
        side = -flip if i == 0 else flip
        placed.append((k, (3.86, CORNER_HEIGHT, 3.86 * side), (0, 45 if side > 0 else 135, 0)))
    order = {id(k): i for i, k in enumerate(kinds)}
    placed.sort(key=lambda p: order[id(p[0])])
    return placed


TABLE_TOP = 0.785
# Half the yaw a portrait (9:16) screen shows at rest, radians, less a margin.
REST_HALF_VIEW = math.radians(16)
# Floor pieces wider than the usual half metre, half width in metres.
PIECE_HALF_WIDTH = {"Sofa": 1.15, "Bed": 1.0, "Counter": 1.3, "Desk": 0.8, "Table": 0.75, "CoffeeTable": 0.6,
                    "Bookshelf": 0.6, "Dresser": 0.6, "TV": 0.7}


# Heights of the standing pieces, metres: a piece hides a task only where the camera's line to it
# passes lower than the piece's top.
PIECE_HEIGHT = {"Sofa": 0.95, "Bed": 0.75, "Counter": 0.95, "Desk": 0.8, "Table": 0.8, "CoffeeTable": 0.5,
                "Bookshelf": 2.0, "Dresser": 1.0, "TV": 1.2, "Fridge": 1.9, "Lamp": 1.65, "Plant": 1.2,
                "Chair": 0.95, "ChairA": 0.95, "ChairB": 0.95, "Rug": 0.03}


def _closest_on_segment(p, a, b):
    """(distance in the floor plane from p to the segment a-b, the segment's share at the closest point)."""
    ax, az = a[0], a[2]
    dx, dz = b[0] - ax, b[2] - az
    length = dx * dx + dz * dz
    t = 0 if length == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[2] - az) * dz) / length))
    return math.hypot(p[0] - (ax + t * dx), p[2] - (az + t * dz)), t


def play_camera_offset(k, rot):
    """Where the task's own camera stands, from the task, in room axes (None when its prefab has none)."""
    try:
        with open(os.path.join(ROOT, "prefabs", k["task"] + ".json")) as f:
            task = json.load(f)
    except (OSError, ValueError):
        return None
    point = next((c.get("playCamera") for c in task.get("components", []) if "playCamera" in c), None)
    child = next((c for c in task.get("children", []) if c.get("name") == point), None)
    if not child or "position" not in child:
        return None
    x, y, z = child["position"]
    yaw = math.radians(rot[1])
    return (x * math.cos(yaw) + z * math.sin(yaw), y, -x * math.sin(yaw) + z * math.cos(yaw))


def clear_for_tasks(room_node, placed, colors):
    """Drops furniture standing where a task goes or hiding it from the room camera, and wall
    pieces hanging where a wall task goes; puts a table under each table task."""
    furniture = next(c for c in room_node["children"] if c["name"] == "Furniture")
    # Each task's own camera, where its prefab has one.
    task_cameras = []
    for k, tpos, rot in placed:
        off = play_camera_offset(k, rot)
        task_cameras.append(None if off is None else (tpos[0] + off[0], tpos[1] + off[1], tpos[2] + off[2]))
    keep = []
    for p in furniture["children"]:
        pos = p["position"]
        half = PIECE_HALF_WIDTH.get(p["name"], 0.45)
        height = PIECE_HEIGHT.get(p["name"], 1.0)
        blocked = False
        for (k, tpos, _), task_camera in zip(placed, task_cameras):
            if pos[1] < 1.5:
                if math.dist((pos[0], pos[2]), (tpos[0], tpos[2])) < half + k["half"] + 0.15:
                    blocked = True  # on the task's own spot
                    continue
                # The room camera's and the task camera's lines to the middle of the task, and how
                # high each runs over the piece.
                centre_y = tpos[1] + (0 if k["surface"] in ("side", "corner") else 0.6)
                for cam in [ROOM_CAMERA_POS] + ([task_camera] if task_camera else []):
                    d, t = _closest_on_segment(pos, cam, tpos)
                    line_y = cam[1] + t * (centre_y - cam[1])
                    if d < half + k["half"] + 0.1 and line_y < height + 0.15:
                        blocked = True
            elif math.dist((pos[0], pos[2]), (tpos[0], tpos[2])) < k["half"] + 1.0 and k["surface"] != "floor":
                blocked = True  # a picture or a clock where a wall task hangs
        if not blocked:
            keep.append(p)
    for i, (k, tpos, rot) in enumerate(placed):
        if k["surface"] == "table":
            keep.append(piece("TaskTable%d" % (i + 1), (tpos[0], 0, tpos[2]), rot[1],
                              table(colors, max(1.0, 2 * k["half"] + 0.3), 0.8, TABLE_TOP - 0.035)))
    furniture["children"] = keep
    return room_node


# What swells when a task is won, for tasks without a model of their own in the room.
WIN_MODEL_INSIDE = {"Garbage": "Bin", "Garbage2": "Bin"}


def win_model_set(k):
    """The instance's winModel: the task's model in the room, else a part of the task that stays in view."""
    path = "/" + k["model"] if k.get("model") else WIN_MODEL_INSIDE.get(k["task"])
    if not path:
        return {}
    with open(os.path.join(ROOT, "prefabs", k["task"] + ".json"), encoding="utf-8") as f:
        task_type = json.load(f)["components"][0]["type"]
    return {"set": {".": {"components": {task_type: {"winModel": path}}}}}


def instance_set(k, pos, rot):
    """What the level sets over the task's prefab: its winModel, and what the kind's "instance"
    places by the task's pose (world positions)."""
    sets = dict(win_model_set(k).get("set", {}))
    if k.get("instance"):
        sets.update(k["instance"](pos, rot))
    return {"set": sets} if sets else {}
