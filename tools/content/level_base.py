"""The level base prefab: cameras, hands, light, the finished room's balloons and confetti, the menu."""

from .nodes import model, node
from .hands import NO_HANDS, bare_hand, player_hand
from .menu import menu_canvas


ROOM_CAMERA_POS = (-2.6, 3.0, 0)
ROOM_CAMERA_ROT = (24, 90, 0)


# Bright paper colours of the confetti and the balloons.
CONFETTI_COLOURS = [[0.95, 0.3, 0.3, 1], [1, 0.78, 0.15, 1], [0.25, 0.72, 0.95, 1], [0.35, 0.85, 0.45, 1],
                    [0.75, 0.45, 0.95, 1], [1, 0.5, 0.75, 1], [1, 1, 1, 1]]
# (count, speeds, cone half-angle, lifetime) of a burst: a won task throws a handful at the viewer.
CONFETTI_TASK = (110, (1.3, 2.8), 50, 1.7)


def confetti(burst, size=0.042):
    count, (slow, fast), angle, life = burst
    # Its flakes outlive the sparkle below it, so destroying the effect with them cuts nothing short.
    return {"type": "ParticleEffect", "duration": 1, "loop": False, "startLifetime": life, "startSpeed": fast,
            "startSpeedMin": slow, "startSize": size, "aspect": 0.55, "sprite": "Square",
            "startColors": CONFETTI_COLOURS, "startRotation": 360, "angularSpeed": 540, "tumbleSpeed": 720,
            "drag": 1.8, "gravity": 0.45, "endAlpha": 0.25, "emissionRate": 0, "bursts": [{"time": 0, "count": count}],
            "shape": "Cone", "shapeRadius": 0.12, "shapeAngle": angle, "worldSpace": True, "stopAction": "Destroy"}


# (x, y, z, colour, delay) of the finished room's balloons: across the upper half of the room
# view at several depths, so they rise across the whole screen and stay clear of the room below.
# Each rises from the floor, never from under it: a ball below the floor would stretch the
# shadow map's box and have the whole map redrawn as it comes up. A delay of half a second or
# more would let a waiting ball settle into the map of still casters just before it sets off.
BALLOONS = [(0.3, 2.55, 0.5, "#e74c3c", 0.0), (1.1, 2.85, -0.8, "#f1c40f", 0.25), (1.7, 3.05, 0.75, "#3498db", 0.1),
            (2.3, 3.2, -0.25, "#2ecc71", 0.4), (2.9, 3.05, 1.45, "#9b59b6", 0.3), (2.7, 2.95, -1.35, "#ff7fb0", 0.15),
            (0.9, 2.45, -0.15, "#ff9f1c", 0.45)]


def balloon(i, x, y, z, color, delay):
    rise = {"type": "BalloonRise", "riseHeight": 2.2, "riseSeconds": 2.0, "delay": delay, "bobHeight": 0.07,
            "bobSeconds": 1.2 + 0.1 * (i % 3), "swayDegrees": 6}
    # Only the ball casts: the bobbing balloons redraw their shadows every frame, and the glint,
    # knot and string would add a draw each for a shadow too small to see.
    details = [
        # A glint on the side the room camera sees.
        model("Shine", "sphere", "#ffffff", pos=(-0.15, 0.11, 0.07), scale=(0.09, 0.12, 0.09)),
        model("Knot", "sphere", color, pos=(0, -0.26, 0), scale=(0.07, 0.06, 0.07)),
        model("String", "cylinder", "#f4f4f4", pos=(0, -0.72, 0), scale=(0.008, 0.45, 0.008))]
    for d in details:
        d["components"][0]["castShadows"] = False
    return node("Balloon%d" % (i + 1), [rise], pos=(x, y, z), children=[
        model("Ball", "sphere", color, scale=(0.42, 0.5, 0.42))] + details)


def done_model():
    """Balloons and confetti that join the finished room for its photograph."""
    balloons = [balloon(i, *b) for i, b in enumerate(BALLOONS)]
    # A pop of flakes as the balloons set off, then a rain of them over the room.
    pop = confetti((180, (2.4, 4.6), 80, 2.6), size=0.06)
    pop.update({"shape": "Sphere", "shapeRadius": 0.3, "stopAction": "None", "gravity": 0.3})
    rain = confetti((60, (0.5, 1.4), 25, 4.0), size=0.06)
    rain.update({"duration": 3, "emissionRate": 70, "shapeRadius": 1.8, "stopAction": "None", "gravity": 0.2,
                 "drag": 1.0, "endAlpha": 0.6})
    photo_cam = {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#2b2f3a", "cullingMask": NO_HANDS}
    return node("DoneModel", children=[
        node("Models", active=False, children=balloons + [
            node("ConfettiPop", [pop], pos=(1.4, 2.2, 0)),
            node("ConfettiRain", [rain], pos=(1.2, 4.3, 0), rot=(90, 0, 0))]),
        node("Camera", [photo_cam], pos=ROOM_CAMERA_POS, rot=ROOM_CAMERA_ROT, active=False),
    ])


def level_base():
    brain = [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "backgroundColor": "#2b2f3a"},
             {"type": "CameraBrain"}, {"type": "MainCamera"}]
    done_effect = {"type": "ParticleEffect", "duration": 1, "loop": False, "startLifetime": 1.2, "startSpeed": 2.6,
                   "startSize": 0.14, "startColor": [1, 0.85, 0.3, 1], "endAlpha": 0, "gravity": 0.35,
                   "emissionRate": 0, "bursts": [{"time": 0, "count": 45}], "shape": "Sphere", "shapeRadius": 0.25,
                   "worldSpace": True}
    game_manager = {"type": "GameManager", "mainCamera": "RoomCamera", "gameCamera": "GameCamera",
                    "doneImage": "Canvas/Menu/Photograph/Frame/Picture", "playerHand": "Main Camera/PlayerHand",
                    "rightHand": "Main Camera/RightHand", "leftHand": "Main Camera/LeftHand",
                    "doneEffect": "Templates/DoneEffect", "toolsParent": "Main Camera/PlayerHand/Pivot/Tools",
                    "levelParent": "Level", "minRotate": 65, "maxRotate": 115}
    return node("LevelBase", [game_manager], children=[
        node("RoomCamera", [{"type": "VirtualCamera", "priority": 10, "lens": {"fieldOfView": 60}}],
             pos=ROOM_CAMERA_POS, rot=ROOM_CAMERA_ROT),
        node("GameCamera", [{"type": "VirtualCamera", "priority": 10, "lens": {"fieldOfView": 60}}], active=False),
        node("Main Camera", brain, tag="MainCamera", pos=ROOM_CAMERA_POS, rot=ROOM_CAMERA_ROT, children=[
            player_hand(), bare_hand("RightHand", 1), bare_hand("LeftHand", -1)]),
        node("Sun", [{"type": "Light", "color": "#fff3e0", "intensity": 0.95, "ambientColor": [0.46, 0.46, 0.5, 1]}],
             rot=(52, 120, 0)),
        node("Templates", active=False, children=[node("DoneEffect", [confetti(CONFETTI_TASK)],
                                                       children=[node("Sparkle", [done_effect])])]),
        node("Level"),
        done_model(),
        node("DoneCamera", children=[
            node("Camera", [{"type": "Camera", "fieldOfView": 58, "backgroundColor": "#2b2f3a",
                             "cullingMask": NO_HANDS}], pos=(-2.4, 3.4, 0), rot=(26, 90, 0), active=False)]),
        menu_canvas(),
    ])
