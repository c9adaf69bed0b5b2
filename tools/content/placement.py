"""Where a level's tasks go in its room, and the furniture that gives way to them."""

import json
import math
import os
import random

from .writer import ROOT
from .level_base import ROOM_CAMERA_POS
from .furniture import piece, table
from .nodes import bounds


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


# Heights of the tasks that stand against the back wall, metres (others: BACK_TASK_TOP): a view to
# their top must stay clear, and a picture hangs only well above it.
TASK_TOP = {"FridgeOneDoor": 1.9, "FridgeTwoDoor": 1.9, "FridgeWide": 2.0, "Microwave": 1.35, "Stains": 1.0,
            "SwitchFurniture": 1.1, "Cabinet": 1.1, "Fire": 1.15}
BACK_TASK_TOP = 1.2


class Item:
    """A piece of furniture or decoration: its parts, the box they fill in its own axes ((x0, y0, z0),
    (x1, y1, z1), the front toward -Z) and its layer: "floor" (stands on it), "rug" (lies flat under the
    others) or "wall" (hangs; its back against the wall)."""

    def __init__(self, name, parts, lo, hi, layer="floor"):
        self.name, self.parts, self.lo, self.hi, self.layer = name, parts, lo, hi, layer


def floor_item(name, parts):
    lo, hi = bounds(parts)
    return Item(name, parts, lo, hi)


def wall_item(name, parts):
    lo, hi = bounds(parts)
    return Item(name, parts, lo, hi, "wall")


def rug_item(name, parts):
    lo, hi = bounds(parts)
    return Item(name, parts, lo, hi, "rug")


class Group:
    """Items that go together (a bed and its night tables): each anchor (position, yaw) is tried in
    turn, and the first where every required member is clear wins; the others join it where they are
    clear too. Members: (item, position from the anchor in the anchor's axes, yaw from the anchor's,
    required)."""

    def __init__(self, anchors, members):
        self.anchors, self.members = anchors, members


class Choice:
    """Groups in order of preference: the first that finds room is placed, the others not."""

    def __init__(self, options):
        self.options = options


def single(item, spots):
    return Group(spots, [(item, (0, 0, 0), 0, True)])


def _turn(v, yaw):
    a = math.radians(yaw)
    return (v[0] * math.cos(a) + v[2] * math.sin(a), v[1], -v[0] * math.sin(a) + v[2] * math.cos(a))


def world_box(item, pos, yaw):
    """The item's box in room axes, as (lo, hi), standing at `pos` turned by `yaw`."""
    xs, zs = [], []
    for cx in (item.lo[0], item.hi[0]):
        for cz in (item.lo[2], item.hi[2]):
            x, _, z = _turn((cx, 0, cz), yaw)
            xs.append(pos[0] + x)
            zs.append(pos[2] + z)
    return (min(xs), pos[1] + item.lo[1], min(zs)), (max(xs), pos[1] + item.hi[1], max(zs))


def _overlap(a, b, margin=0.0):
    return all(a[0][i] < b[1][i] + margin and b[0][i] < a[1][i] + margin for i in range(3))


def _segment_hits(p, q, box, margin=0.03):
    """Whether the segment p-q passes through the box grown by `margin` (slab test)."""
    t0, t1 = 0.0, 1.0
    for i in range(3):
        lo, hi = box[0][i] - margin, box[1][i] + margin
        d = q[i] - p[i]
        if abs(d) < 1e-12:
            if p[i] < lo or p[i] > hi:
                return False
            continue
        a, b = (lo - p[i]) / d, (hi - p[i]) / d
        if a > b:
            a, b = b, a
        t0, t1 = max(t0, a), min(t1, b)
        if t0 > t1:
            return False
    return True


def _rect_distance(box, x, z):
    """Distance in the floor plane from (x, z) to the box's footprint (0 inside)."""
    return math.hypot(max(box[0][0] - x, 0, x - box[1][0]), max(box[0][2] - z, 0, z - box[1][2]))


class TaskView:
    """What furniture must leave alone about one placed task: its spot, the points of it that the room
    camera and its own camera look at, and (on a wall) the stretch of wall around it."""

    def __init__(self, k, pos, rot):
        self.pos, self.surface, self.half = pos, k["surface"], k["half"]
        off = play_camera_offset(k, rot)
        self.cameras = [ROOM_CAMERA_POS] + ([tuple(pos[i] + off[i] for i in range(3))] if off else [])
        side, front = _turn((1, 0, 0), rot[1]), _turn((0, 0, 1), rot[1])
        h = self.half
        # Whatever its surface, the room camera sees it from just above where it stands or hangs
        # (its middle, for one on the floor) and its own camera sees it from lower still.
        self.room_points = [(pos[0], pos[1] + 0.6, pos[2])]
        self.own_points = [(pos[0], pos[1] + 0.3, pos[2])]
        if self.surface in ("floor", "table"):
            base = (pos[0], pos[1] + 0.05, pos[2])
            self.points = [(pos[0], pos[1] + 0.3, pos[2])] + [
                tuple(base[i] + s * h * axis[i] for i in range(3)) for axis in (side, front) for s in (-1, 1)]
            self.top = pos[1] + 0.6
        elif self.surface == "back":
            self.top = TASK_TOP.get(k["task"], BACK_TASK_TOP)
            self.points = [(pos[0], y, pos[2] + s * h * side[2]) for y in (0.6, self.top) for s in (-1, 0, 1)]
        else:
            self.top = pos[1] + h
            self.points = [tuple(pos[i] + s * h * side[i] + (t * h if i == 1 else 0) for i in range(3))
                           for s in (-1, 0, 1) for t in (-1, 0, 1)]

    def spot_taken(self, item, box):
        """On the task's own spot, or (hanging) on the stretch of wall about a wall task."""
        x, _, z = self.pos
        if item.layer == "rug":
            # A rug may lie under a table task's table, never under what is done on the floor itself.
            return self.surface in ("floor", "back") and _rect_distance(box, x, z) < self.half + 0.05
        if item.layer == "floor":
            return self.surface in ("floor", "table", "back") and _rect_distance(box, x, z) < self.half + 0.15
        if self.surface in ("floor", "table"):
            return False
        if self.surface == "back":
            # Behind the task and up to a little over its top, where its prompt shows.
            return _rect_distance(box, x, z) < self.half + 0.35 and box[0][1] < self.top + 0.6
        nearest = tuple(max(box[0][i], min(box[1][i], self.pos[i])) for i in range(3))
        return math.dist(nearest, self.pos) < self.half + 0.45

    def hidden_by(self, box):
        """Whether the box stands between either camera and any point of the task it looks at."""
        for i, cam in enumerate(self.cameras):
            for p in self.points + (self.room_points if i == 0 else self.own_points):
                if _segment_hits(cam, p, box):
                    return True
        return False


def furnish(groups, placed, colors):
    """The furniture of a room: table tasks get a table each, then every group takes the first of its
    anchors where it stands clear of the tasks (their spots and their views) and of what is already
    there; a group with no such anchor is left out. Returns the pieces' nodes."""
    views = [TaskView(k, pos, rot) for k, pos, rot in placed]
    kept = []  # (item, box)
    nodes = []
    for i, (k, tpos, rot) in enumerate(placed):
        if k["surface"] == "table":
            w = max(1.0, 2 * k["half"] + 0.3)
            item = floor_item("TaskTable%d" % (i + 1), table(colors, w, 0.8, TABLE_TOP - 0.035))
            kept.append((item, world_box(item, (tpos[0], 0, tpos[2]), rot[1])))
            nodes.append(piece(item.name, (tpos[0], 0, tpos[2]), rot[1], item.parts))

    def clear(item, box):
        for v in views:
            if v.spot_taken(item, box) or (item.layer != "rug" and v.hidden_by(box)):
                return False
        # Rugs lie under the rest: they only keep clear of each other.
        return not any(_overlap(box, obox, 0.02) for other, obox in kept
                       if (item.layer == "rug") == (other.layer == "rug"))

    def place(g):
        if isinstance(g, Choice):
            return any(place(option) for option in g.options)
        for apos, ayaw in g.anchors:
            spots = []
            for item, rel, ryaw, required in g.members:
                r = _turn(rel, ayaw)
                pos = (apos[0] + r[0], apos[1] + r[1], apos[2] + r[2])
                spots.append((item, pos, ayaw + ryaw, required, world_box(item, pos, ayaw + ryaw)))
            if not all(clear(item, box) for item, _, _, required, box in spots if required):
                continue
            for item, pos, yaw, required, box in spots:
                if required or clear(item, box):
                    kept.append((item, box))
                    nodes.append(piece(item.name, pos, yaw, item.parts))
            return True
        return False

    for g in groups:
        place(g)
    return nodes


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
