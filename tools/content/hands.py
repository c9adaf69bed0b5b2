"""The player's hand with its ten tools, the bare hands the tasks bring in, and the hand's animator."""

import math

import meshgen

from .nodes import casting_no_shadows, mm_key, model, node, on_layer, rbox, shape


# Physics layer of the hands: photograph cameras leave it out.
HAND_LAYER = 8
NO_HANDS = -1 & ~(1 << HAND_LAYER)

SKIN = "#f2c9a0"
SLEEVE = "#3f6fb5"


def finger(name, x, length, curl, y=0.055, thick=0.021):
    """A finger in two bones: the animator curls it at the knuckle, the tip keeps a slight bend;
    a nail on the back (the side the camera sees)."""
    r, first = thick / 2, length * 0.56
    tip = shape("Tip", "HandTip_%s_%s" % (mm_key(length), mm_key(thick)),
                lambda: meshgen.merged(meshgen.capsule(r * 0.94, length - first + r, 12, 3),
                                       meshgen.sphere(r * 0.62, 10, 5, squash=(1, 1.15, 0.35))
                                       .moved((0, length - first - r * 0.1, -r * 0.72))),
                SKIN, pos=(0, first - r * 0.6, 0), rot=(16, 0, 0))
    return node(name, pos=(x, y, 0), rot=(curl, 0, 0), children=[
        shape("Bone", "HandBone_%s_%s" % (mm_key(first), mm_key(thick)), lambda: meshgen.capsule(r, first + r * 0.4, 12, 3),
              SKIN, pos=(0, -r * 0.4, 0)), tip])


FINGERS = [("Index", -0.036, 0.066), ("Middle", -0.012, 0.072), ("Ring", 0.012, 0.067), ("Pinky", 0.035, 0.054)]


def tools():
    """The ten tools, each held at its grip (the node's origin), handle along Y."""
    wood, steel = "#8d5a2b", "#9aa4ab"
    spray = {"type": "ParticleEffect", "duration": 1, "loop": True, "startLifetime": 0.45, "startSpeed": 3.2,
             "startSize": 0.035, "startColor": [0.55, 0.8, 1, 0.9], "endAlpha": 0, "gravity": 0.6,
             "emissionRate": 70, "shape": "Cone", "shapeRadius": 0.01, "shapeAngle": 7, "playOnAwake": False}
    return [
        node("Hammer", active=False, children=[
            model("Handle", "cylinder", wood, pos=(0, 0.03, 0), scale=(0.018, 0.1, 0.018)),
            rbox("Head", (0.12, 0.042, 0.042), "#6f7a80", (0, 0.13, 0), 0.0126),
            rbox("Claw", (0.04, 0.02, 0.036), "#5d666b", (0.07, 0.14, 0), 0.006, rot=(0, 0, 25))]),
        node("Clip", active=False, children=[
            rbox("ArmA", (0.012, 0.17, 0.014), steel, (-0.013, 0.08, 0), 0.0036, rot=(0, 0, -5)),
            rbox("ArmB", (0.012, 0.17, 0.014), steel, (0.013, 0.08, 0), 0.0036, rot=(0, 0, 5)),
            rbox("Grip", (0.045, 0.05, 0.02), "#d8463c", (0, 0.0, 0), 0.006),
            model("TipA", "sphere", "#d8463c", pos=(-0.022, 0.165, 0), scale=0.018),
            model("TipB", "sphere", "#d8463c", pos=(0.022, 0.165, 0), scale=0.018)]),
        node("Broom", active=False, rot=(0, 0, -12), children=[
            # Child 0: the web a swept cobweb leaves on the bristles; the spider web task shows it.
            model("Web", "sphere", "", pos=(0, 0.52, -0.01), scale=(0.17, 0.1, 0.06), active=False,
                  material="gen:transparent:#f4f4f4d0"),
            model("Stick", "cylinder", "#c9a15f", pos=(0, 0.12, 0), scale=(0.014, 0.3, 0.014)),
            rbox("Band", (0.1, 0.03, 0.04), "#c0392b", (0, 0.42, 0), 0.009),
            rbox("Bristles", (0.14, 0.1, 0.035), "#e0bd62", (0, 0.49, 0), 0.0105)]),
        node("Paint", active=False, children=[
            model("Handle", "cylinder", "#e8e8e8", pos=(0, 0.0, 0), scale=(0.017, 0.05, 0.017)),
            model("Rod", "cylinder", steel, pos=(0, 0.08, 0), scale=(0.006, 0.04, 0.006)),
            model("Roller", "cylinder", "#3d7bd9", pos=(0, 0.14, 0), rot=(0, 0, 90), scale=(0.045, 0.065, 0.045))]),
        node("Spatula", active=False, children=[
            model("Handle", "cylinder", "#2f2f2f", pos=(0, 0.02, 0), scale=(0.018, 0.055, 0.018)),
            rbox("Blade", (0.1, 0.08, 0.006), "#c7ced3", (0, 0.12, 0), 0.0018)]),
        node("Mop", active=False, rot=(0, 0, 12), children=[
            model("Stick", "cylinder", "#4a90d9", pos=(0, 0.12, 0), scale=(0.014, 0.3, 0.014)),
            model("Head", "sphere", "#e8e3d5", pos=(0, 0.46, 0), scale=(0.15, 0.08, 0.15)),
            model("Strands", "cylinder", "#d9d2bf", pos=(0, 0.5, 0), scale=(0.1, 0.04, 0.1))]),
        node("Hamburger", active=False, pos=(0, 0.05, 0.03), children=[
            shape("BunBottom", "BurgerBunBottom", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.052, 0.0), (0.056, 0.006), (0.056, 0.016), (0.053, 0.022), (0.0, 0.022)], 24,
                caps=False), "#d9984f", pos=(0, -0.012, 0)),
            shape("Patty", "BurgerPatty", lambda: meshgen.rounded_cylinder(0.058, 0.02, bevel=0.006), "#6b3b22",
                  pos=(0, 0.012, 0)),
            rbox("Cheese", (0.1, 0.004, 0.1), "#f6c32e", (0, 0.034, 0), 0.0012, rot=(0, 45, 0)),
            shape("Lettuce", "BurgerLettuce", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.062, 0.0), (0.063, 0.005), (0.0, 0.005)], 48, caps=False).with_positions(
                lambda p, uv: (p[0], p[1] + (0.003 * math.sin(uv[0] * 2 * math.pi * 9)
                                             if math.hypot(p[0], p[2]) > 0.045 else 0), p[2])),
                "#6ab04c", pos=(0, 0.036, 0)),
            shape("BunTop", "BurgerBunTop", lambda: meshgen.lathe(
                [(0.0, 0.0), (0.056, 0.0), (0.058, 0.006), (0.054, 0.02), (0.042, 0.034), (0.024, 0.042),
                 (0.0, 0.045)], 24, caps=False), "#e0a458", pos=(0, 0.041, 0))]),
        node("Hammer2", active=False, children=[
            model("Handle", "cylinder", "#d7b98e", pos=(0, 0.03, 0), scale=(0.018, 0.1, 0.018)),
            model("Head", "cylinder", "#2e2e2e", pos=(0, 0.14, 0), rot=(0, 0, 90), scale=(0.065, 0.06, 0.065))]),
        node("Rag", active=False, pos=(0, -0.01, 0.02), children=[
            rbox("Cloth", (0.15, 0.012, 0.13), "#f5cd3b", (0, 0, 0), 0.0036, rot=(0, 10, 0)),
            rbox("Fold", (0.1, 0.01, 0.08), "#e9bd26", (0.02, 0.012, -0.01), 0.003, rot=(0, -15, 8))]),
        node("WaterPipe", active=False, children=[
            model("Handle", "cylinder", "#3e9e4f", pos=(0, 0.0, 0), scale=(0.02, 0.05, 0.02)),
            model("Barrel", "cylinder", "#8c959b", pos=(0, 0.07, 0.04), rot=(90, 0, 0), scale=(0.022, 0.06, 0.022)),
            model("Hose", "cylinder", "#2f7d3c", pos=(0, -0.08, 0), scale=(0.012, 0.04, 0.012)),
            node("Effect", [spray], pos=(0, 0.07, 0.1))]),
    ]


def palm(size):
    """A rounded palm, narrower toward the wrist and a little fuller across the back."""
    w, h, d = size

    def build():
        base = meshgen.rounded_box(size, radius=d * 0.48, steps=3)
        return base.with_positions(lambda p, uv: (
            p[0] * (0.86 + 0.14 * (p[1] + h / 2) / h),
            p[1],
            p[2] * (1.0 + 0.25 * max(0.0, 1 - (2 * p[0] / w) ** 2)) if p[2] < 0 else p[2]))
    return shape("Palm", "HandPalm_%s" % "x".join(mm_key(v) for v in size), build, SKIN)


def sleeve(y):
    """A shirt sleeve with a rolled cuff, its top at the wrist."""
    # Long enough to leave the screen toward the elbow, widening a little on the way.
    # A hand raised high (holding a cabinet's top) still shows no end of its arm.
    body = shape("Sleeve", "HandSleeve", lambda: meshgen.lathe(
        [(0.058, 0.0), (0.056, 0.3), (0.055, 0.4), (0.051, 0.49), (0.048, 0.55), (0.0475, 0.59), (0.046, 0.62)], 20),
        SLEEVE, pos=(0, y - 0.55, 0))
    cuff = shape("Cuff", "HandCuff", lambda: meshgen.rounded_cylinder(0.049, 0.026, bevel=0.011, segments=20),
                 "#ffffff", pos=(0, y + 0.058, 0))
    return [body, cuff]


def player_hand():
    parts = sleeve(-0.16) + [
        palm((0.1, 0.115, 0.042)),
        node("Thumb", pos=(-0.052, -0.02, 0.005), rot=(10, 0, 35), children=[
            shape("Bone", "HandThumb", lambda: meshgen.capsule(0.0135, 0.044, 12, 3), SKIN, pos=(0, -0.004, 0)),
            shape("Tip", "HandThumbTip", lambda: meshgen.merged(
                meshgen.capsule(0.0125, 0.036, 12, 3),
                meshgen.sphere(0.008, 10, 5, squash=(1, 1.15, 0.35)).moved((0, 0.026, -0.009))),
                SKIN, pos=(0, 0.03, 0), rot=(0, 0, -12))]),
    ] + [finger(n, x, l, 15) for n, x, l in FINGERS] + [node("Tools", pos=(0, 0.0, 0.055), children=tools())]
    hand = node("PlayerHand", pos=(0.2, -0.4, 1.05), scale=0.85, components=[
        {"type": "HandController", "hammer": "Pivot/Tools/Hammer", "clip": "Pivot/Tools/Clip",
         "broom": "Pivot/Tools/Broom", "paint": "Pivot/Tools/Paint", "spatula": "Pivot/Tools/Spatula",
         "mop": "Pivot/Tools/Mop", "hamburger": "Pivot/Tools/Hamburger", "hammer2": "Pivot/Tools/Hammer2",
         "rag": "Pivot/Tools/Rag", "waterPipe": "Pivot/Tools/WaterPipe"},
        {"type": "Animator", "controller": "Hand"}],
        children=[node("Pivot", pos=(0, 0, 0), rot=(-20, -10, 6), children=parts)])
    return casting_no_shadows(on_layer(hand, HAND_LAYER))


def bare_hand(name, side):
    """A relaxed bare hand that mini-games bring into view, fingers together; it waits below the screen."""
    fingers = [shape("Finger%d" % (i + 1), "HandBare_%s" % mm_key(l), lambda l=l: meshgen.capsule(0.0115, l, 12, 3),
                     SKIN, pos=(x * side, -0.01, 0), rot=(8, 0, 0))
               for i, (x, l) in enumerate([(-0.034, 0.085), (-0.0115, 0.095), (0.0115, 0.09), (0.034, 0.072)])]
    kids = sleeve(-0.15) + [
        palm((0.1, 0.11, 0.04)),
        node("Fingers", pos=(0, 0.055, 0.0), children=fingers),
        shape("Thumb", "HandBareThumb", lambda: meshgen.capsule(0.013, 0.07, 12, 3), SKIN,
              pos=(-0.05 * side, -0.03, 0.0), rot=(0, 0, 35 * side)),
    ]
    if side > 0:
        kids += [putty_knife(), paint_roller(), sponge(), sanding_block()]
    return on_layer(node(name, pos=(0.22 * side, -0.95, 1.0), rot=(-20, 0, -8 * side), children=kids), HAND_LAYER)


def putty_knife():
    """A filling knife pinched behind the fingers, its blade standing clear above the fingertips so
    the spot it works stays in view; hidden until a task hands it over."""
    steel = "#dfe5e9"
    return node("Putty", pos=(0.01, -0.03, 0.03), active=False, children=[
        model("Handle", "cylinder", "#e0a23c", pos=(0, 0.05, 0), scale=(0.024, 0.055, 0.024)),
        model("Ferrule", "cylinder", "#b8c0c6", pos=(0, 0.115, 0), scale=(0.028, 0.012, 0.028)),
        rbox("Blade", (0.1, 0.09, 0.004), steel, (0, 0.17, 0), 0.0012),
        rbox("Edge", (0.1, 0.012, 0.005), "#f4f6f7", (0, 0.212, 0), 0.0012)])


def paint_roller():
    """A small paint roller in the same grip, its roller across above the fingertips; hidden until a
    task hands it over."""
    return node("Roller", pos=(0.01, -0.03, 0.03), active=False, children=[
        model("Handle", "cylinder", "#3d7bd9", pos=(0, 0.05, 0), scale=(0.024, 0.055, 0.024)),
        model("Rod", "cylinder", "#b8c0c6", pos=(0, 0.14, 0), scale=(0.008, 0.04, 0.008)),
        model("Arm", "cylinder", "#b8c0c6", pos=(0, 0.18, 0), rot=(0, 0, 90), scale=(0.008, 0.03, 0.008)),
        model("Cover", "cylinder", "#f2efe6", pos=(0, 0.2, 0), rot=(0, 0, 90), scale=(0.045, 0.07, 0.045))])


def sponge():
    """A kitchen sponge pressed under the fingertips, its green scouring side toward what it rubs and
    standing clear above them, so the palm stays below the spot; hidden until a task hands it over."""
    return node("Sponge", pos=(0.0, 0.1, 0.035), rot=(-15, 0, 0), active=False, children=[
        rbox("Foam", (0.12, 0.075, 0.045), "#f7d046", (0, 0.03, 0), 0.012),
        rbox("Scour", (0.12, 0.075, 0.014), "#3f9b4f", (0, 0.03, 0.028), 0.005)])


def sanding_block():
    """A red sanding block under the fingertips, its pale paper toward what it sands, bright against
    wood and standing clear above the fingertips; hidden until a task hands it over."""
    return node("Sander", pos=(0.0, 0.1, 0.035), rot=(-15, 0, 0), active=False, children=[
        rbox("Block", (0.13, 0.07, 0.04), "#d8463c", (0, 0.03, 0), 0.01),
        rbox("Paper", (0.135, 0.075, 0.01), "#f3e6c4", (0, 0.03, 0.024), 0.003)])


def hand_animator():
    """States for the hand's "Status": 0 rest, 1 hold, 2 knock (one shot), 3 sweep, 5 pinch, 6 wipe."""
    rest_pose = (-20, -10, 6)
    hold_pose = (-10, -10, 6)

    def keys(*pairs):
        return [{"time": t, "value": list(v) if isinstance(v, tuple) else v} for t, v in pairs]

    def pose_tracks(pivot_rot, pivot_pos, curl, thumb, index=None, length=1.0):
        tracks = [{"path": "Pivot", "property": "localRotation", "keys": pivot_rot},
                  {"path": "Pivot", "property": "localPosition", "keys": pivot_pos},
                  {"path": "Pivot/Thumb", "property": "localRotation", "keys": keys((0, thumb))}]
        for n, _, _ in FINGERS:
            k = index if (n == "Index" and index) else keys((0, (curl, 0, 0)))
            tracks.append({"path": "Pivot/" + n, "property": "localRotation", "keys": k})
        return {"length": length, "tracks": tracks}

    still = keys((0, (0, 0, 0)))
    states = [
        {"name": "Rest", "loop": True, "length": 2,
         "clip": pose_tracks(keys((0, rest_pose), (1, (-17, -10, 6)), (2, rest_pose)),
                             keys((0, (0, 0, 0)), (1, (0, 0.006, 0)), (2, (0, 0, 0))), 15, (10, 0, 35), length=2)},
        {"name": "Hold", "loop": True, "length": 2,
         "clip": pose_tracks(keys((0, hold_pose), (1, (-8, -10, 6)), (2, hold_pose)),
                             keys((0, (0, 0, 0)), (1, (0, 0.005, 0)), (2, (0, 0, 0))), 95, (40, 0, 15), length=2)},
        {"name": "Knock", "length": 0.4, "behaviours": ["StatusController"],
         "clip": pose_tracks(keys((0, hold_pose), (0.12, (-50, -10, 6)), (0.22, (22, -10, 6)), (0.4, hold_pose)),
                             still, 95, (40, 0, 15), length=0.4),
         "transitions": [{"to": "Hold", "exitTime": 1, "duration": 0.1}]},
        {"name": "Sweep", "loop": True, "length": 1,
         "clip": pose_tracks(keys((0, (-10, -30, 18)), (0.5, (-10, 12, -10)), (1, (-10, -30, 18))),
                             keys((0, (-0.035, 0, 0)), (0.5, (0.035, 0, 0)), (1, (-0.035, 0, 0))), 95, (40, 0, 15))},
        {"name": "Pinch", "loop": True, "length": 0.8,
         "clip": pose_tracks(keys((0, hold_pose)), still, 95, (35, 0, 5),
                             index=keys((0, (45, 0, 0)), (0.4, (62, 0, 0)), (0.8, (45, 0, 0))), length=0.8)},
        {"name": "Wipe", "loop": True, "length": 0.8,
         "clip": pose_tracks(keys((0, (-60, -10, 6))),
                             keys((0, (0.04, 0, 0)), (0.2, (0, 0.03, 0)), (0.4, (-0.04, 0, 0)), (0.6, (0, -0.03, 0)),
                                  (0.8, (0.04, 0, 0))), 20, (10, 0, 30), length=0.8)},
    ]
    status = {"Rest": 0, "Hold": 1, "Knock": 2, "Sweep": 3, "Pinch": 5, "Wipe": 6}
    return {
        "parameters": [{"name": "Status", "type": "Int", "default": 0}],
        "defaultState": "Rest",
        "states": states,
        "anyState": [{"to": s, "conditions": [{"parameter": "Status", "mode": "Equals", "value": v}],
                      "duration": 0 if s == "Knock" else 0.15} for s, v in status.items()],
    }
