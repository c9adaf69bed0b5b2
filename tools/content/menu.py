"""The level's menu canvas: top bar, hints, game over, the photograph, level completed, settings."""

from .nodes import node
from .ui import (INK, INK_SOFT, RADIUS, button, call, face_rect, image, outlined, panel, rect, rounded,
                 shadow_image, shadow_rect, skip_button, stretch, text_node, ui)


def game_over():
    return ui("GameOver", stretch(), active=False, children=[
        ui("Mask", stretch(), [image([0, 0, 0, 0])]),
        ui("Title", rect((0.5, 1), pos=(0, 300), size=(940, 300)), children=[
            panel("Victory", stretch(), "#43a857", active=False, children=[
                text_node("Label", stretch(20), "Well done!", 104, bold=True, term="GameOver/Victory"),
                # A star each side of the words, tipped outwards.
                ui("StarL", rect((0, 0.5), pos=(92, 8), size=(120, 120)), [image("#ffffff", False, sprite="icons/Star.png")],
                   rot=(0, 0, 14)),
                ui("StarR", rect((1, 0.5), pos=(-92, 8), size=(120, 120)), [image("#ffffff", False, sprite="icons/Star.png")],
                   rot=(0, 0, -14))]),
            panel("Lose", stretch(), "#dd5a4e", active=False, children=[
                text_node("Label", stretch(20), "Oh no, it failed!", 84, bold=True, term="GameOver/Lose")]),
            # Why the task was lost, under the banner; the menu puts the task's term on it.
            panel("Reason", rect((0.5, 0), pivot=(0.5, 1), pos=(0, -16), size=(860, 112)), "#2b3240",
                  border="#ffffffb0", active=False, children=[
                      text_node("Label", stretch(14), "", 46, "#ffe08a", bold=True, term="Lose/Burnt")]),
        ]),
        # Clear of the reason under the banner, however far the banner drops.
        ui("Btn", rect(pos=(0, -310), size=(620, 190)), scale=0, children=[
            button("NextBtn", stretch(), "#43a857", "Next", 72, term="GameOver/Next", interactable=False,
                   calls=[call("../../..", "MenuManager", "ShowInterstitialAdNext")],
                   extra=[{"type": "CanvasGroup", "alpha": 0}], active=False),
            button("RestartBtn", stretch(), "#f08a3c", "Try again", 72, term="GameOver/Restart",
                   calls=[call("../../..", "MenuManager", "ShowInterstitialAdRestart")], active=False),
        ]),
    ])


def photograph():
    return ui("Photograph", stretch(), active=False, children=[
        ui("Dim", stretch(), [image([0.05, 0.06, 0.08, 0.75])]),
        ui("Frame", rect(size=(920, 1600)), [image("#fbfbf7")], rot=(0, 0, -2), children=[
            ui("Picture", stretch(20), [{"type": "RawImage", "color": "#ffffff", "raycastTarget": False}]),
        ]),
    ])


def done_slider():
    # High enough that the hand, low on the right, stays clear of it.
    return ui("LevelDoneAnim", rect((0.5, 0), pos=(0, 760), size=(820, 56)),
              [{"type": "Slider", "interactable": False, "value": 0, "fillRect": "Fill", "tint": False}],
              active=False, children=[
                  ui("Background", stretch(), [rounded("#2b3240d0", 28)]),
                  ui("Fill", rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, -14), pos=(7, 0)),
                     [rounded("#ffd35c", 21, raycast=False)]),
                  # On a dark backing: the room behind may be light.
                  ui("LabelBack", rect((0.5, 1), pivot=(0.5, 0), pos=(0, 12), size=(560, 88)),
                     [rounded("#1e2633d8", 44, raycast=False)]),
                  text_node("Label", rect((0.5, 1), pivot=(0.5, 0), pos=(0, 16), size=(820, 80)),
                            "Taking a photo...", 52, bold=True, term="LevelCompleted/Photo"),
              ])


def level_completed():
    return ui("LevelCompleted", stretch(), active=False, children=[
        ui("Mask", stretch(), [image([0, 0, 0, 0])]),
        ui("Title", rect(pos=(0, 1300), size=(900, 230)), children=[
            panel("Banner", stretch(), "#f5b335", children=[
                text_node("Label", stretch(16), "Room complete!", 96, "#4a2a05", bold=True,
                          term="LevelCompleted/Title")])]),
        ui("Photo", rect(pos=(0, -20), size=(780, 860)), [rounded("#fdfdf8", 16)], scale=0, rot=(0, 0, 2),
           children=[
               ui("Shadow", shadow_rect(16, 10), [shadow_image(16, raycast=False)]),
               ui("Card", stretch(), [rounded("#fdfdf8", 16, raycast=False)]),
               ui("Image", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(720, 720)),
                  [{"type": "RawImage", "color": "#ffffff", "raycastTarget": False}]),
               text_node("Caption", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 18), size=(720, 80)), "", 48,
                         "#5a4a3a", bold=True, term="Menu/Room"),
           ]),
        button("Continue", rect(pos=(0, -640), size=(600, 180)), "#43a857", "Continue", 72,
               term="LevelCompleted/Continue", scale=0),
    ])


SWITCH_ON = "#43a857"
SWITCH_OFF = "#d5dae0"


def toggle_row(name, text, term, y):
    """A setting and its switch: a pill that is green with the knob at the right while on, light grey with
    the knob at the left while off, its word on the free side in a colour that reads on either."""
    track = (220, 110)
    knob = 90
    return ui(name, rect((0.5, 1), pos=(0, y), size=(720, 130)), children=[
        text_node("Label", rect((0, 0.5), pivot=(0, 0.5), size=(420, 110)), text, 60, INK, "MiddleLeft",
                  bold=True, term=term),
        ui("Toggle", rect((1, 0.5), pivot=(1, 0.5), size=track),
           [shadow_image(55, "#0000002e"), {"type": "Toggle", "isOn": True, "targetGraphic": "Track"},
            {"type": "ToggleSwitch", "knob": "Knob", "track": "Track", "onColor": SWITCH_ON, "offColor": SWITCH_OFF,
             "onLabel": "On", "offLabel": "Off"}],
           children=[
               ui("Track", face_rect(55, 3), [rounded(SWITCH_ON, 55, raycast=False)]),
               text_node("On", rect((0, 0), (0.6, 1), pos=(8, 3), size=(0, 0)), "On", 44, bold=True,
                         term="Settings/On"),
               text_node("Off", rect((0.4, 0), (1, 1), pos=(-8, 3), size=(0, 0)), "Off", 44, "#3b4754", bold=True,
                         term="Settings/Off"),
               ui("Knob", rect(pos=(0, 3), size=(knob, knob)), [shadow_image(45, "#00000040", raycast=False)],
                  children=[ui("Face", face_rect(45, 2), [rounded("#ffffff", 45, raycast=False)])]),
           ]),
    ])


def settings_detail():
    detail = "../SettingsDetail/Content"
    return ui("SettingsDetail", stretch(), active=False, children=[
        ui("Bg", stretch(), [image([0, 0, 0, 0])]),
        ui("Content", rect(size=(860, 980)), [shadow_image(48)], scale=0, children=[
            ui("Body", face_rect(48, 8), [rounded("#f7f4ee", 48, raycast=False)]),
            text_node("Title", rect((0.5, 1), pos=(0, -90), size=(760, 120)), "Settings", 80, INK, bold=True,
                      term="Settings/Title"),
            toggle_row("Music", "Music", "Settings/Music", -250),
            toggle_row("Sound", "Sound", "Settings/Sound", -400),
            text_node("LanguageLabel", rect((0.5, 1), pos=(0, -540), size=(720, 80)), "Language", 48, INK_SOFT,
                      bold=True, term="Settings/Language"),
            ui("Language", rect((0.5, 1), pos=(0, -640), size=(720, 130)), children=[
                ui("Well", rect(size=(480, 110)), [rounded("#e9e4da", 55, raycast=False)]),
                button("Prev", rect((0, 0.5), pivot=(0, 0.5), size=(130, 130)), "#5b8bd6", "\u2039", 80, radius=57),
                text_node("Current", rect(size=(420, 110)), "English", 56, INK, bold=True,
                          term="Settings/CurrentLanguage"),
                button("Next", rect((1, 0.5), pivot=(1, 0.5), size=(130, 130)), "#5b8bd6", "\u203a", 80, radius=57),
            ]),
            button("Close", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 70), size=(460, 150)), "#f08a3c", "Close", 64,
                   term="Settings/Close", calls=[call("../../../Settings", "SettingsManager", "CloseDetail")]),
        ]),
    ]), detail


def build_button():
    b = button("Build", rect((0, 1), pivot=(0, 1), pos=(40, -60), size=(320, 130)), "#f08a3c", "Decorate", 56,
               term="Menu/Build", calls=[call("..", "MenuManager", "GotoBuild")])
    b["children"].append(ui("Tip", rect((1, 1), pos=(-14, -12), size=(44, 44)),
                            [image("#ffffff", raycast=False, sprite="icons/IconTip.png")], active=False))
    return b


def task_hint():
    """The line of what to do while a task is played: in the top bar, in place of the build button and the
    room label (both hidden meanwhile), where no task has controls."""
    # From the left edge to just short of the settings button, on any screen width.
    return outlined("TaskHint", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(-170, -60), size=(-420, 130)), "#ffd23f",
                    "#1e2633e8", radius=36, active=False,
                    children=[text_node("Label", stretch(18), "", 42, bold=True, term="Menu/TapHint")])


def hint_label(name, rt, text, term):
    return outlined(name, rt, "#ffd23f", "#1e2633e8", radius=36,
                    children=[text_node("Label", stretch(16), text, 50, bold=True, term=term)])


def first_hints():
    """The first level's two hints: a hand sliding sideways over the room, and a hand tapping a task."""
    hand = "icons/HintHand.png"
    swipe = ui("Swipe", rect((0.5, 0), pos=(0, 580), size=(900, 340)), active=False, children=[
        hint_label("Text", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(860, 110)),
                   "Swipe to look around the room", "Menu/SwipeHint"),
        ui("Left", rect(pos=(-300, -20), size=(90, 90)), [image("#ffffff", raycast=False, sprite="icons/HintArrow.png")],
           rot=(0, 0, 180)),
        ui("Right", rect(pos=(300, -20), size=(90, 90)), [image("#ffffff", raycast=False, sprite="icons/HintArrow.png")]),
        # The menu slides it from the mirrored spot to this one and back.
        ui("Finger", rect(pos=(170, -10), pivot=(0.44, 0.94), size=(170, 170)),
           [image("#ffffff", raycast=False, sprite=hand)]),
    ])
    # "Pointer" is put on the task's screen point; the text sits above it, the hand below, its fingertip on the point.
    tap = ui("Tap", stretch(), active=False, children=[
        ui("Pointer", rect((0, 0), pivot=(0.5, 0.5), pos=(540, 960), size=(10, 10)), children=[
            ui("Ring", rect(size=(150, 150)), [image("#ffffffd0", raycast=False, sprite="icons/HintRing.png")]),
            ui("Hand", rect(pos=(18, -26), pivot=(0.44, 0.94), size=(170, 170)),
               [image("#ffffff", raycast=False, sprite=hand)]),
            hint_label("Text", rect(pos=(0, 270), size=(700, 110)), "Tap a task to start it", "Menu/TapHint"),
        ]),
    ])
    return ui("FirstHints", stretch(), active=False, children=[swipe, tap])


def menu_canvas():
    settings, detail = settings_detail()
    settings_manager = {"type": "SettingsManager", "musicBtn": detail + "/Music/Toggle",
                        "soundBtn": detail + "/Sound/Toggle", "prevBtn": detail + "/Language/Prev",
                        "nextBtn": detail + "/Language/Next", "detailPage": "../SettingsDetail"}
    menu = ui("Menu", stretch(), [{"type": "MenuManager"}], children=[
        # The finished room's photograph in place of the room behind it, once it is taken.
        ui("PhotoBackdrop", stretch(), [{"type": "RawImage", "color": "#ffffff", "raycastTarget": False}],
           active=False),
        ui("RoomLabel", rect((0.5, 1), pos=(0, -125), size=(300, 96)), [rounded("#1e263380", 48, raycast=False)],
           children=[
            text_node("Label", stretch(), "", 52, bold=True, term="Menu/Room")]),
        build_button(),
        button("Settings", rect((1, 1), pivot=(1, 1), pos=(-40, -60), size=(320, 130)), "#5b8bd6", "Settings", 56,
               term="Menu/Settings", calls=[call(".", "SettingsManager", "OpenDetail")], extra=[settings_manager]),
        skip_button(),
        task_hint(),
        first_hints(),
        game_over(),
        # The reward panel of the decoration screen's content; it marks new furniture on "Build/Tip".
        {"prefab": "RewardPanel"},
        done_slider(),
        photograph(),
        level_completed(),
        settings,
    ])
    return node("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 0.5, "sortingOrder": 10},
                           {"type": "RectTransform"}], [menu], layer=5)
