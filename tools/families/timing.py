"""Content of the timing families: the coffee corner (machine, cup, three bean cans with lids), the
fireplace with its fan and flames, and the barbell rack with its plates.

Each task is a prefab <Task>.json (under the level parent) and, for what stays in the room once the
task is done, <Task>Model.json (a scene root at the same pose, referred to by absolute path).
Frames follow the level generator: origin on the surface, front toward local -Z, width along X.

Run through the level generator: python3 tools/make_content.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from make_content import button, image, node, rect, stretch, text_node, ui  # noqa: E402
from make_content import task_prompt  # noqa: E402
from make_content import write as write_json  # noqa: E402
import meshgen  # noqa: E402

KINDS = [
    {"task": "Coffee", "model": "CoffeeModel", "family": "coffee", "surface": "table", "half": 0.45,
     "levelType": "Choose", "themes": ["kitchen", "living"]},
    {"task": "Fire", "model": "FireModel", "family": "fire", "surface": "back", "half": 0.7,
     "levelType": "Default", "themes": ["living", "study", "bedroom"]},
    {"task": "Barbell", "model": "BarbellModel", "family": "barbell", "surface": "floor", "half": 0.65,
     "levelType": "Choose", "themes": ["bedroom", "study", "living"]},
]


def lit(color):
    return "gen:lit:" + color


def mesh(name, path, color, pos=(0, 0, 0), rot=None, scale=None, active=True, extra=None, material=None):
    comps = [{"type": "MeshRenderer", "mesh": path, "materials": [material or lit(color)]}] + (extra or [])
    return node(name, comps, pos=pos, rot=rot, scale=scale, active=active)


def prompt(text, term, y, width=None):
    return task_prompt(text, term, (0, y, -0.2), width=width)


def play_camera(pos, rot, fov=60):
    """The task's own camera point, switched on while the task is played."""
    return node("PlayCamera", [{"type": "VirtualCamera", "priority": 10, "lens": {"fieldOfView": fov}}],
                pos=pos, rot=rot, active=False)


def gauge(window, hint, hint_term, y=420, height=300):
    """The power gauge panel: zones along a 960-unit bar, the arrow left of the window, the stop button.

    The hint takes the bottom strip and the bar sits above it, so the arrow (60 below the bar's middle
    to 90 above, with its tip) never passes over the words.
    """
    low, high = window
    if height < 260:
        raise SystemExit("gauge: a panel of %d units is too low for the bar, its arrow and the hint" % height)
    bar_y = 26
    return ui("Storage", rect(pos=(0, y), size=(1020, height)),
              # Only the stop button takes the finger: the hidden panel must not cover what lies under it.
              [image("#1e2633c0", raycast=False), {"type": "CanvasGroup", "alpha": 0}], children=[
                  text_node("Hint", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(980, 70)), hint, 48,
                            bold=True, term=hint_term),
                  ui("Bar", rect(pos=(0, bar_y), size=(960, 70)), [image("#00000080", raycast=False)], children=[
                      ui("Few", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(low, 64)),
                         [image("#5b8fd6", raycast=False)]),
                      ui("Just", rect((0, 0.5), pivot=(0, 0.5), pos=(low, 0), size=(high - low, 64)),
                         [image("#4cbb5a", raycast=False)]),
                      ui("Many", rect((0, 0.5), pivot=(0, 0.5), pos=(high, 0), size=(960 - high, 64)),
                         [image("#e0483e", raycast=False)]),
                      ui("Arrow", rect((0, 0.5), pos=(60, 0), size=(22, 120)), [image("#ffffff", raycast=False)],
                         children=[ui("Tip", rect((0.5, 1), pivot=(0.5, 0), size=(46, 30)),
                                      [image("#ffd23f", raycast=False)])]),
                  ]),
                  button("StopBtn", rect((0.5, 0), pivot=(0.5, 1), pos=(0, -24), size=(460, 150)), "#e0483e", "Stop",
                         64, term="Task/Stop", active=False),
              ])


# ---------------------------------------------------------------- coffee

# The coffee corner in the task's frame: the machine left of the middle, its hopper on top, the cup
# under the spout at the front, the three cans of beans on the right.
BEAN_KINDS = [("Light", "#c08a52", "#e3b04b", "#8a5a32"),   # name, bean, can, coffee
              ("Medium", "#8a5a32", "#c8553d", "#5c3a1e"),
              ("Dark", "#4a2c18", "#3d5a80", "#2e1a0c")]
HOPPER_X = -0.03
HOPPER_TOP = 0.47
# The can tips about its base; its mouth ends up 0.109 left of and 0.051 below that point.
CAN_HEIGHT = 0.12
RAIL = (-0.02, 0.55, 0.0)   # the holder's parent; at local X 0.1 the tipped can's mouth is over the hopper
CAN_START_X = -0.3
SPOUT = (-0.05, 0.2, -0.15)
CUP = (-0.05, 0.035, -0.16)


def coffee_meshes():
    body = meshgen.rounded_box((0.26, 0.34, 0.24), radius=0.03, center=(0, 0.17, 0))
    body.merge(meshgen.rounded_box((0.22, 0.03, 0.1), radius=0.01, center=(0, 0.33, -0.12)))  # head
    meshgen.write_obj("meshes/CoffeeMachine.obj", body, "coffee machine body")
    tray = meshgen.rounded_box((0.2, 0.03, 0.12), radius=0.01, center=(0, 0.015, 0))
    meshgen.write_obj("meshes/CoffeeTray.obj", tray, "drip tray")
    hopper = meshgen.lathe([(0.035, 0.0), (0.05, 0.02), (0.075, 0.13), (0.07, 0.13), (0.046, 0.025), (0.03, 0.005)],
                           24, caps=False)
    meshgen.write_obj("meshes/CoffeeHopper.obj", hopper, "bean hopper, open at the top")
    cup = meshgen.lathe([(0.0, 0.0), (0.03, 0.0), (0.042, 0.06), (0.038, 0.06), (0.027, 0.006), (0.0, 0.006)], 24,
                        caps=False)
    cup.merge(meshgen.rounded_box((0.012, 0.035, 0.008), radius=0.004, center=(0.048, 0.032, 0)))
    meshgen.write_obj("meshes/CoffeeCup.obj", cup, "espresso cup with a handle")
    meshgen.write_obj("meshes/CoffeeSurface.obj", meshgen.cylinder(0.037, 0.004), "coffee in the cup")
    can = meshgen.cylinder(0.04, CAN_HEIGHT, 24)
    meshgen.write_obj("meshes/CoffeeCan.obj", can, "bean can")
    meshgen.write_obj("meshes/CoffeeCanBand.obj", meshgen.cylinder(0.0415, 0.05, 24), "bean can label band")
    lid = meshgen.cylinder(0.043, 0.012, 24).moved((-0.04, 0, 0))
    meshgen.write_obj("meshes/CoffeeCanLid.obj", lid, "bean can lid, hinged at its rim")
    meshgen.write_obj("meshes/CoffeeBean.obj", meshgen.sphere(0.008, 10, 6, squash=(1, 0.7, 1.35)), "coffee bean")
    spout = meshgen.cylinder(0.012, 0.04).moved((0, -0.04, 0))
    meshgen.write_obj("meshes/CoffeeSpout.obj", spout, "coffee spout")


def bean_can(name, can_color, active=True, pos=(0, 0, 0), rot=None):
    """A can whose origin is the middle of its base; "Cover" is the lid, hinged at the rim on +X."""
    return node(name, pos=pos, rot=rot, active=active, children=[
        mesh("Body", "meshes/CoffeeCan.obj", "#e9e4da"),
        mesh("Band", "meshes/CoffeeCanBand.obj", can_color, pos=(0, 0.035, 0)),
        node("Cover", pos=(0.04, CAN_HEIGHT, 0), children=[mesh("Lid", "meshes/CoffeeCanLid.obj", can_color)]),
    ])


def coffee_ui():
    choices = []
    for i, (kind, bean, can, _) in enumerate(BEAN_KINDS):
        b = button("Bean" + kind, rect(pos=((i - 1) * 320, 0), size=(290, 200)), can, kind, 52,
                   term="Timing/Bean" + kind)
        b["children"][1]["components"][0] = rect(pos=(0, -40), size=(270, 80))
        b["children"].append(ui("Bean", rect(pos=(0, 40), size=(70, 46)), [image(bean, raycast=False)]))
        choices.append(b)
    # Every child of the panel is a choice; the hint rides on the middle one so it fades with them.
    choices[1]["children"].append(text_node("Hint", rect(pos=(0, 170), size=(1000, 90)), "Pick the beans", 56,
                                            bold=True, term="Timing/PickBeans"))
    switch = ui("SwitchBeans", rect((0.5, 0), pos=(0, 330), size=(1000, 240)), [{"type": "CanvasGroup", "alpha": 0}],
                children=choices)
    return node("CoffeeUi", [{"type": "Canvas", "sortingOrder": 5, "matchWidthOrHeight": 0.5},
                             {"type": "RectTransform"}], layer=5, active=False,
                children=[switch, gauge((400, 600), "Stop in the green zone", "Task/StopHint", y=-550, height=260)])


def coffee():
    coffee_meshes()
    templates = []
    for kind, bean, can, drink in BEAN_KINDS:
        templates.append(bean_can("Can" + kind, can))
        templates.append(mesh("Bean" + kind, "meshes/CoffeeBean.obj", bean, extra=[
            {"type": "SphereCollider", "radius": 0.006},
            # A bean is no ball: it tips over rather than rolls, and a pile of round
            # ones rolled about the hopper for ever, until one was squeezed out.
            {"type": "Rigidbody", "mass": 0.002, "angularDrag": 2, "rollingFriction": 0.003},
            {"type": "BeanController"}]))
        templates.append(node("Pour" + kind, [{
            "type": "ParticleEffect", "duration": 1, "loop": True, "startLifetime": 0.3, "startSpeed": 0.35,
            "startSize": 0.018, "startColor": drink, "endAlpha": 0.6, "gravity": 0.3, "emissionRate": 90,
            "shape": "Cone", "shapeRadius": 0.004, "shapeAngle": 3, "playOnAwake": False}], rot=(90, 0, 0)))
    task = node("Coffee", [
        {"type": "Coffee", "levelInfo": {"levelType": 1, "isDone": False, "chooseIndex": 0},
         "playCamera": "PlayCamera", "cameraFieldOfView": 60,
         "coffeeUi": "CoffeeUi", "switchBeans": "CoffeeUi/SwitchBeans", "storage": "CoffeeUi/Storage",
         "storageArrow": "CoffeeUi/Storage/Bar/Arrow", "checkStorageBtn": "CoffeeUi/Storage/StopBtn",
         "beanCans": ["Templates/Can" + k for k, *_ in BEAN_KINDS],
         "beans": ["Templates/Bean" + k for k, *_ in BEAN_KINDS],
         "pourEffects": ["Templates/Pour" + k for k, *_ in BEAN_KINDS],
         "createBeanCanPos": "Rail/CanPos", "createBeanPos": "Rail/CanPos/BeanPos",
         "mapCoffee": "/CoffeeModel/FullCup", "gameCoffee": "Cup/Coffee", "pourCoffee": "PourPoint"},
        {"type": "BoxCollider", "center": [0, 0.3, -0.02], "size": [0.92, 0.64, 0.6]}], children=[
        prompt("Make a coffee", "Task/Coffee", 0.78),
        node("DonePosition", pos=(0, 0.45, -0.2)),
        play_camera((0.0, 0.78, -1.25), (20, 0, 0)),
        node("Rail", pos=RAIL, children=[
            node("CanPos", pos=(CAN_START_X, 0, 0), children=[node("BeanPos", pos=(-0.109, -0.06, 0))])]),
        node("Cup", pos=CUP, children=[
            mesh("Mug", "meshes/CoffeeCup.obj", "#f7f3ea"),
            mesh("Coffee", "meshes/CoffeeSurface.obj", "#5c3a1e", pos=(0, 0.008, 0), active=False)]),
        node("PourPoint", pos=(SPOUT[0], SPOUT[1] - 0.045, SPOUT[2])),
        node("Templates", active=False, children=templates),
        coffee_ui(),
    ])
    write_json("prefabs/Coffee.json", task)

    cans = [bean_can("Can%d" % (i + 1), can, pos=(0.2 + 0.1 * i, 0, 0.05 - 0.02 * i), rot=(0, -15 * i, 0))
            for i, (_, _, can, _) in enumerate(BEAN_KINDS)]
    solid = [
        # What the beans land on: the hopper's floor and walls, the machine, the table top.
        node("HopperFloor", [{"type": "BoxCollider", "size": [0.12, 0.1, 0.12]}], pos=(HOPPER_X, HOPPER_TOP - 0.14, 0)),
        node("HopperWallL", [{"type": "BoxCollider", "size": [0.02, 0.14, 0.16]}], pos=(HOPPER_X - 0.07, HOPPER_TOP - 0.06, 0)),
        node("HopperWallR", [{"type": "BoxCollider", "size": [0.02, 0.14, 0.16]}], pos=(HOPPER_X + 0.07, HOPPER_TOP - 0.06, 0)),
        node("HopperWallF", [{"type": "BoxCollider", "size": [0.16, 0.14, 0.02]}], pos=(HOPPER_X, HOPPER_TOP - 0.06, -0.07)),
        node("HopperWallB", [{"type": "BoxCollider", "size": [0.16, 0.14, 0.02]}], pos=(HOPPER_X, HOPPER_TOP - 0.06, 0.07)),
        node("MachineBlock", [{"type": "BoxCollider", "center": [0, 0.17, 0], "size": [0.26, 0.34, 0.24]}], pos=(-0.05, 0, 0.02)),
        node("TableTop", [{"type": "BoxCollider", "size": [1.2, 0.3, 0.8]}], pos=(0, -0.15, 0)),
    ]
    model_node = node("CoffeeModel", children=[
        mesh("Machine", "meshes/CoffeeMachine.obj", "#3b3f45", pos=(-0.05, 0, 0.02)),
        mesh("Tray", "meshes/CoffeeTray.obj", "#8e99a3", pos=(-0.05, 0, -0.15)),
        mesh("Hopper", "meshes/CoffeeHopper.obj", "#9dbcf0", pos=(HOPPER_X, HOPPER_TOP - 0.13, 0)),
        mesh("Spout", "meshes/CoffeeSpout.obj", "#c9ccd1", pos=SPOUT),
        mesh("Panel", "primitive:cube", "#1e2633", pos=(-0.05, 0.27, -0.101), scale=(0.14, 0.05, 0.004)),
        mesh("Light", "primitive:sphere", "#4cbb5a", pos=(0.03, 0.27, -0.104), scale=0.014),
        node("FullCup", pos=CUP, active=False, children=[
            mesh("Mug", "meshes/CoffeeCup.obj", "#f7f3ea"),
            mesh("Coffee", "meshes/CoffeeSurface.obj", "#5c3a1e", pos=(0, 0.04, 0))]),
        node("Cans", children=cans),
        node("Solid", children=solid),
    ])
    write_json("prefabs/CoffeeModel.json", model_node)


# ---------------------------------------------------------------- fire

FLAMES = (0, 0.12, 0.2)


def flame_effect(size, radius, rate, speed, color, life=0.7):
    return {"type": "ParticleEffect", "duration": 1, "loop": True, "startLifetime": life, "startSpeed": speed,
            "startSize": size, "startColor": color, "endAlpha": 0, "gravity": -0.05, "emissionRate": rate,
            "shape": "Cone", "shapeRadius": radius, "shapeAngle": 12}


def flame(name, size, radius, rate, speed, color, scale, active=True):
    """A flame: soft billboards rising from a disc on the logs (the cone points up), with a hotter,
    yellower core inside it."""
    core = node("Core", [flame_effect(size * 0.6, radius * 0.5, rate * 0.7, speed * 0.8, [1, 0.9, 0.45, 0.95],
                                      life=0.55)])
    return node(name, [flame_effect(size, radius, rate, speed, color)], rot=(-90, 0, 0), scale=scale,
                active=active, children=[core])


def fire_meshes():
    pillar = meshgen.rounded_box((0.26, 0.72, 0.5), radius=0.02)
    meshgen.write_obj("meshes/FirePillar.obj", pillar, "fireplace pillar")
    meshgen.write_obj("meshes/FireLintel.obj", meshgen.rounded_box((1.16, 0.26, 0.5), radius=0.02), "fireplace lintel")
    meshgen.write_obj("meshes/FireMantel.obj", meshgen.rounded_box((1.4, 0.07, 0.6), radius=0.025), "mantel shelf")
    meshgen.write_obj("meshes/FireHearth.obj", meshgen.rounded_box((1.44, 0.06, 0.36), radius=0.02), "hearth slab")
    meshgen.write_obj("meshes/FireLog.obj", meshgen.cylinder(0.05, 0.5, 14).moved((0, -0.25, 0)), "log")
    blade = [(0.0, 0.0)] + [(0.26 * math.cos(math.radians(a)), 0.26 * math.sin(math.radians(a)))
                            for a in range(20, 161, 10)]
    fan = meshgen.extrude(blade, 0.012).moved((0, 0.08, 0))
    meshgen.write_obj("meshes/FireFanBlade.obj", fan, "hand fan, spread")
    meshgen.write_obj("meshes/FireFanHandle.obj", meshgen.rounded_box((0.03, 0.14, 0.018), radius=0.008,
                                                                      center=(0, 0.02, 0)), "hand fan handle")


def fire_ui():
    # Light panels in the painting banners' colours: a dark empty track reads as a broken bar.
    bar = ui("Bar", rect((1, 0.5), pivot=(1, 0.5), pos=(-60, 80), size=(120, 970)),
             [image("#fff8ecf0"), {"type": "CanvasGroup", "alpha": 0}], children=[
                 ui("Track", rect((0.5, 0), (0.5, 1), size=(40, -20)), [image("#ead9bf", raycast=False)]),
                 ui("Window", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 645), size=(100, 145)),
                    [image("#4cbb5a", raycast=False)]),
                 ui("Pointer", rect((0.5, 0), pos=(0, 24), size=(150, 30)), [image("#ffd23f", raycast=False)],
                    children=[ui("Edge", stretch(6), [image("#f08a3c", raycast=False)])]),
             ])
    progress = ui("Progress", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -260), size=(820, 150)),
                  [image("#fff8ecf0"), {"type": "CanvasGroup", "alpha": 0}], children=[
                      text_node("Hint", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(800, 70)),
                                "Tap to fan the flames", 46, "#5a3d26", bold=True, term="Timing/FanHint"),
                      ui("Track", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 16), size=(780, 50)),
                         [image("#3b2a1c", raycast=False)], children=[
                             ui("Glow", stretch(5), [image("#f7efe1", raycast=False)]),
                             ui("Fill", stretch(5), [image("#f08a3c", raycast=False, imageType="Filled",
                                                           fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]),
                  ])
    return node("FireUi", [{"type": "Canvas", "sortingOrder": 5, "matchWidthOrHeight": 0.5},
                           {"type": "RectTransform"}], layer=5, active=False, children=[bar, progress])


def fire():
    fire_meshes()
    task = node("Fire", [
        {"type": "Fire", "levelInfo": {"levelType": 0, "isDone": False, "chooseIndex": 0},
         "playCamera": "CameraPoint", "cameraFieldOfView": 60,
         "fireUi": "FireUi", "bar": "FireUi/Bar", "progress": "FireUi/Progress",
         "progressActive": "FireUi/Progress/Track/Fill", "pointer": "FireUi/Bar/Pointer", "fan": "Fan",
         "smallFireEffect": "/FireModel/Flames/Small", "mediumFireEffect": "/FireModel/Flames/Medium",
         "bigFireEffect": "/FireModel/Flames/Big", "smallSource": "/FireModel/Flames/Small",
         "bigSource": "/FireModel/Flames/Roar"},
        {"type": "BoxCollider", "center": [0, 0.55, 0.05], "size": [1.3, 1.1, 0.5]}], children=[
        prompt("Fan the fire", "Timing/Fire", 1.25),
        node("DonePosition", pos=(0, 0.6, -0.3)),
        # Near enough that the flames fill the middle of the screen; the mantel just shows at the top.
        node("CameraPoint", pos=(0, 0.74, -2.05), rot=(7, 0, 0)),
        # Beside the opening, low and clear of the gauge at the right, so it fans the fire without hiding it.
        node("Fan", pos=(-0.27, 0.16, -0.55), rot=(0, 25, 35), scale=0.8, active=False, children=[
            mesh("Blade", "meshes/FireFanBlade.obj", "#e76f51"),
            mesh("Handle", "meshes/FireFanHandle.obj", "#7a5231"),
        ]),
        fire_ui(),
    ])
    write_json("prefabs/Fire.json", task)

    brick, wood, soot = "#b5563c", "#7a5231", "#2b2220"
    crackle = [{"type": "AudioSource", "clip": "FireCrackle", "loop": True, "volume": 0.2, "playOnAwake": False},
               {"type": "EffectSource"}]
    roar = [{"type": "AudioSource", "clip": "FireRoar", "loop": False, "volume": 0.9, "playOnAwake": False},
            {"type": "EffectSource"}]
    small = flame("Small", 0.22, 0.11, 40, 0.45, [1, 0.55, 0.16, 0.9], 1)
    small["components"] += crackle
    big = flame("Big", 0.48, 0.24, 100, 0.7, [1, 0.45, 0.1, 0.9], 0, active=False)
    model_node = node("FireModel", children=[
        mesh("PillarL", "meshes/FirePillar.obj", brick, pos=(-0.45, 0.36, 0.2)),
        mesh("PillarR", "meshes/FirePillar.obj", brick, pos=(0.45, 0.36, 0.2)),
        mesh("Lintel", "meshes/FireLintel.obj", brick, pos=(0, 0.85, 0.2)),
        mesh("Mantel", "meshes/FireMantel.obj", wood, pos=(0, 1.015, 0.15)),
        mesh("Back", "primitive:cube", soot, pos=(0, 0.36, 0.43), scale=(0.7, 0.72, 0.04)),
        mesh("Floor", "primitive:cube", soot, pos=(0, 0.02, 0.2), scale=(0.66, 0.04, 0.46)),
        mesh("Hearth", "meshes/FireHearth.obj", "#8e99a3", pos=(0, 0.03, -0.2)),
        mesh("LogA", "meshes/FireLog.obj", "#6b4423", pos=(0, 0.09, 0.2), rot=(0, 20, 90)),
        mesh("LogB", "meshes/FireLog.obj", "#5c3a1e", pos=(0, 0.12, 0.22), rot=(0, -25, 90)),
        mesh("Ember", "primitive:sphere", "", pos=(0, 0.07, 0.2), scale=(0.34, 0.05, 0.22), material="gen:unlit:#ff9d3c"),
        node("Flames", pos=FLAMES, children=[
            small,
            flame("Medium", 0.36, 0.18, 70, 0.6, [1, 0.6, 0.2, 0.85], 0),
            big,
            # The roar starts as the big fire is lit, so it sits beside it rather than on its hidden node.
            node("Roar", roar),
        ]),
    ])
    write_json("prefabs/FireModel.json", model_node)


# ---------------------------------------------------------------- barbell

BAR_HEIGHT = 0.55
PLATE_ENDS = [0.5, -0.5]      # where the plates go along the bar, in the bar's frame
PLATE_COLORS = ["#2d6a8f", "#c8553d"]
HOLDER = (0.6, 1.3, 0)        # the holder swings from here to local X -0.7 and back


def barbell_meshes():
    meshgen.write_obj("meshes/BarbellBar.obj", meshgen.cylinder(0.016, 1.3, 16).moved((0, -0.65, 0)).moved(rot=(0, 0, 90)),
                      "bar along X")
    sleeve = meshgen.cylinder(0.026, 0.24, 16).moved((0, -0.12, 0)).moved(rot=(0, 0, 90))
    meshgen.write_obj("meshes/BarbellSleeve.obj", sleeve, "bar sleeve")
    plate = meshgen.lathe([(0.02, -0.025), (0.15, -0.025), (0.16, -0.015), (0.16, 0.015), (0.15, 0.025),
                           (0.02, 0.025)], 28, caps=False).moved(rot=(0, 0, 90))
    meshgen.write_obj("meshes/BarbellPlate.obj", plate, "weight plate, its hole along X")
    meshgen.write_obj("meshes/BarbellUpright.obj", meshgen.rounded_box((0.06, BAR_HEIGHT + 0.05, 0.06), radius=0.01,
                                                                       center=(0, (BAR_HEIGHT + 0.05) / 2, 0)),
                      "rack upright")
    meshgen.write_obj("meshes/BarbellFoot.obj", meshgen.rounded_box((0.1, 0.04, 0.45), radius=0.015,
                                                                    center=(0, 0.02, 0)), "rack foot")
    hook = meshgen.rounded_box((0.08, 0.05, 0.05), radius=0.01)
    meshgen.write_obj("meshes/BarbellHook.obj", hook, "rack hook")


def plate_mesh(name, color, pos=(0, 0, 0), rot=None, active=True, extra=None):
    return mesh(name, "meshes/BarbellPlate.obj", color, pos=pos, rot=rot, active=active, extra=extra)


def bar_meshes():
    return [mesh("Bar", "meshes/BarbellBar.obj", "#c9ccd1"),
            mesh("SleeveR", "meshes/BarbellSleeve.obj", "#9aa4ab", pos=(0.53, 0, 0)),
            mesh("SleeveL", "meshes/BarbellSleeve.obj", "#9aa4ab", pos=(-0.53, 0, 0))]


def barbell():
    barbell_meshes()
    plates = []
    for i, (end, color) in enumerate(zip(PLATE_ENDS, PLATE_COLORS)):
        p = plate_mesh("Plate%d" % (i + 1), color, active=(i == 0), extra=[
            {"type": "BoxCollider", "size": [0.05, 0.32, 0.32]},
            {"type": "Rigidbody", "mass": 5, "isKinematic": True},
            {"type": "DumbbellPlate", "parent": "../..", "point": [end, 0, 0], "meshCollider": ".", "rigid": "."}])
        plates.append(p)
    zones = [node("CatchR" if end > 0 else "CatchL", [{"type": "BoxCollider", "isTrigger": True,
                                                       "center": [0, 0.22, 0], "size": [0.14, 0.3, 0.3]}],
                  pos=(end, 0, 0), tag="BarbellPoint") for end in PLATE_ENDS]
    bar = node("Bar", [{"type": "BoxCollider", "size": [1.3, 0.034, 0.034]},
                       {"type": "DumbbellPlateCheck", "meshCollider": "."}],
               pos=(0, BAR_HEIGHT, 0), children=bar_meshes() + zones)
    messy = node("Messy", children=[
        plate_mesh("LooseA", PLATE_COLORS[0], pos=(0.45, 0.025, -0.35), rot=(0, 30, 90)),
        plate_mesh("LooseB", PLATE_COLORS[1], pos=(-0.5, 0.025, -0.3), rot=(0, -20, 90)),
    ])
    task = node("Barbell", [
        {"type": "Barbell", "levelInfo": {"levelType": 1, "isDone": False, "chooseIndex": 0},
         "playCamera": "PlayCamera", "cameraFieldOfView": 60,
         "tidyModels": "/BarbellModel/Tidy", "messyModels": "Messy", "barbell": "Bar", "gamePoint": "GamePoint",
         "dumbbellPlateList": ["Plates/Plate%d" % (i + 1) for i in range(len(PLATE_ENDS))]},
        {"type": "BoxCollider", "center": [0, 0.45, -0.05], "size": [1.45, 0.9, 0.9]}], children=[
        prompt("Load the barbell", "Task/Barbell", 1.15),
        node("DonePosition", pos=(0, 0.8, -0.2)),
        play_camera((0, 1.15, -2.8), (8, 0, 0)),
        bar,
        node("GamePoint", pos=HOLDER),
        node("Plates", pos=HOLDER, children=plates),
        messy,
        # What a missed plate lands on.
        node("Ground", [{"type": "BoxCollider", "size": [3, 0.4, 2]}, {"type": "DumbbellPlateCheck",
                                                                      "meshCollider": "."}], pos=(0, -0.2, 0)),
    ])
    write_json("prefabs/Barbell.json", task)

    rack = []
    for side in (1, -1):
        rack += [mesh("Upright%s" % ("R" if side > 0 else "L"), "meshes/BarbellUpright.obj", "#3b3f45",
                      pos=(0.36 * side, 0, 0)),
                 mesh("Foot%s" % ("R" if side > 0 else "L"), "meshes/BarbellFoot.obj", "#3b3f45",
                      pos=(0.36 * side, 0, 0)),
                 mesh("Hook%s" % ("R" if side > 0 else "L"), "meshes/BarbellHook.obj", "#e9c46a",
                      pos=(0.36 * side, BAR_HEIGHT - 0.04, -0.02))]
    tidy = node("Tidy", active=False, children=[node("Bar", pos=(0, BAR_HEIGHT, 0), children=bar_meshes() + [
        plate_mesh("PlateR", PLATE_COLORS[0], pos=(PLATE_ENDS[0], 0, 0)),
        plate_mesh("PlateL", PLATE_COLORS[1], pos=(PLATE_ENDS[1], 0, 0))])])
    write_json("prefabs/BarbellModel.json", node("BarbellModel", children=[node("Rack", children=rack), tidy]))


def write():
    coffee()
    fire()
    barbell()
