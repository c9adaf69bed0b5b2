"""The loading scene: title, house, progress bar, the transition cover and the managers of the run."""

from .nodes import node
from .ui import face_rect, image, rect, rounded, shadow_image, stretch, text_node, ui
from .room_textures import ROOM_TEXTURES


def house_icon(name, rt, wall, roof, door, scale=None):
    """A little house drawn with rectangles: a body, a roof made of a turned square, a door and a window."""
    return ui(name, rt, scale=scale, children=[
        ui("Chimney", rect(pos=(110, 170), size=(60, 110)), [image(roof, raycast=False)]),
        ui("Roof", rect(pos=(0, 40), size=(300, 300)), [image(roof, raycast=False)], rot=(0, 0, 45)),
        ui("Body", rect(pos=(0, -110), size=(360, 300)), [image(wall, raycast=False)]),
        ui("Door", rect(pos=(-70, -175), size=(90, 170)), [image(door, raycast=False)]),
        ui("Window", rect(pos=(75, -110), size=(100, 90)), [image("#bfe3f5", raycast=False)]),
        ui("WindowBarV", rect(pos=(75, -110), size=(8, 90)), [image(door, raycast=False)]),
        ui("WindowBarH", rect(pos=(75, -110), size=(100, 8)), [image(door, raycast=False)]),
        ui("Sill", rect(pos=(75, -160), size=(120, 12)), [rounded(door, 6, raycast=False)]),
        ui("Knob", rect(pos=(-45, -180), size=(16, 16)), [rounded("#f2c879", 8, raycast=False)]),
    ])


def cloud(name, pos, scale=1.0):
    """Three white puffs on a flat base."""
    return ui(name, rect((0.5, 1), pos=pos, size=(260, 110)), scale=(scale, scale, 1), children=[
        ui("Base", rect(pos=(0, -22), size=(250, 60)), [rounded("#ffffff", 30, raycast=False)]),
        ui("PuffL", rect(pos=(-55, 0), size=(110, 100)), [rounded("#ffffff", 50, raycast=False)]),
        ui("PuffR", rect(pos=(50, 12), size=(130, 120)), [rounded("#ffffff", 60, raycast=False)]),
    ])


def tree(name, x, tall=1.0):
    """A round crown on a trunk, standing on the ground line."""
    return ui(name, rect(pos=(x, -200), size=(10, 10)), scale=(tall, tall, 1), children=[
        ui("Trunk", rect(pos=(0, 60), size=(34, 120)), [rounded("#8a6240", 10, raycast=False)]),
        ui("Crown", rect(pos=(0, 170), size=(180, 180)), [rounded("#6fae5a", 90, raycast=False)]),
        ui("Light", rect(pos=(-30, 200), size=(80, 80)), [rounded("#8cc474", 40, raycast=False)]),
    ])


def loading_scene():
    bar = ui("Bar", rect((0.5, 0), pos=(0, 520), size=(850, 116)), [shadow_image(43)], children=[
        ui("Rim", face_rect(43), [rounded("#5a3d26", 43, raycast=False)]),
        ui("Track", face_rect(43, inset=10), [rounded("#f7efe1", 33, raycast=False)]),
        ui("Fill", face_rect(43, inset=10), [rounded("#f08a3c", 33, raycast=False, imageType="Filled",
                                                     fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
        text_node("Percent", rect((0.5, 0), pivot=(0.5, 1), pos=(0, -20), size=(400, 100)), "0%", 64, "#5a3d26",
                  bold=True),
    ])
    canvas = node("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 0.5}, {"type": "RectTransform"}], layer=5,
                  children=[
                      ui("Background", stretch(), [image("#f6e6cc")]),
                      ui("Ground", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 700)), [image("#a8d08d")]),
                      # A rounded horizon: a low hill behind the house, meeting the ground.
                      ui("Hill", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 560), size=(1900, 300)),
                         [rounded("#a8d08d", 150)]),
                      ui("Sun", rect((1, 1), pos=(-110, -130), size=(150, 150)), [rounded("#ffd35c", 75)]),
                      cloud("CloudL", (-330, -150), 0.9),
                      cloud("CloudR", (250, -230), 0.7),
                      ui("Path", rect(pos=(-87, -245), size=(112, 100)), [rounded("#ead6ae", 20, raycast=False)]),
                      tree("TreeL", -400, 1.05),
                      tree("TreeR", 410, 0.85),
                      text_node("Title", rect((0.5, 1), pos=(0, -330), size=(1000, 200)), "Home Fix", 150,
                                "#5a3d26", bold=True, term="Loading/Title"),
                      text_node("Tagline", rect((0.5, 1), pos=(0, -470), size=(1000, 100)),
                                "Fix up every room of the house", 52, "#8a6240", bold=True,
                                term="Loading/Tagline"),
                      house_icon("House", rect(pos=(0, 130), size=(400, 400)), "#fdfaf3", "#c8553d", "#8a6240",
                                 scale=(1.25, 1.25, 1)),
                      bar,
                      text_node("Loading", rect((0.5, 0), pos=(0, 650), size=(800, 90)), "Loading...", 56, "#5a3d26",
                                bold=True, term="Loading/Loading"),
                  ])
    transition = node("TransitionAnim", [
        {"type": "Animator", "controller": "Transition", "unscaledTime": True}, {"type": "TransitionAnim"}],
        children=[node("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 100},
                                  {"type": "RectTransform"}], layer=5, children=[
            # Its animator (content/animators/Transition.json) fades "Bg" and pops "Badge" in and out.
            ui("Cover", stretch(), active=False, children=[
                ui("Bg", stretch(), [image([0.176, 0.227, 0.29, 0])]),
                ui("Badge", rect(pos=(0, 80), size=(600, 700)), scale=(0, 0, 1), children=[
                    house_icon("House", rect(pos=(0, 120), size=(400, 400)), "#fdfaf3", "#f08a3c", "#8a6240"),
                    text_node("Label", rect(pos=(0, -260), size=(600, 100)), "Loading...", 60, bold=True,
                              term="Loading/Loading"),
                ]),
            ])])])
    level_material = node("LevelMaterial", [{"type": "LevelMaterial", "mainMaterial": "Room",
                                             "allLevelTextures": ROOM_TEXTURES}])
    audio = node("AudioManager", [{"type": "AudioManager", "audioSource": "Effects", "background": "Music"}], children=[
        node("Effects", [{"type": "AudioSource", "playOnAwake": False}]),
        node("Music", [{"type": "AudioSource", "clip": "Music", "volume": 0.45, "loop": True, "playOnAwake": False}]),
    ])
    # The managers that live for the run come first: on equal execution order the file order counts, and the
    # room textures' manager has to be there when the loading manager restores the progression (a stored
    # position past the end of the list starts a new cycle at once, which asks it for a new texture).
    return {"nodes": [
        transition, level_material, audio,
        # Language, advertising and furniture icons live for the run from here on.
        {"prefab": "Services"}, {"prefab": "IconManager"},
        node("Main Camera", [{"type": "Camera", "backgroundColor": "#f6e6cc"}], tag="MainCamera", pos=(0, 1, -10)),
        node("LoadingManager", [{"type": "LoadingManager", "progressImage": "/Canvas/Bar/Fill",
                                 "progressText": "/Canvas/Bar/Percent"}]),
        canvas,
    ]}
