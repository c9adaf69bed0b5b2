"""Room materials, the sound table and the camera blends."""

from .writer import write
from .rooms import THEME_PALETTES, THEMES
from .room_textures import room_textures


def materials():
    room_textures(THEMES, THEME_PALETTES)


# Volumes of the effects: the frequent clicks sit lower than the rare fanfares.
AUDIO_VOLUMES = [("Check", 0.7), ("Microwave", 0.8), ("MicrowaveDone", 0.9), ("Victory", 1.0), ("FridgeCheck", 0.8),
                 ("FridgePull", 0.8), ("FridgePush", 0.8), ("FridgeError", 0.7), ("Photograph", 1.0),
                 ("SwitchFurniture", 0.8), ("Fail", 0.9), ("Check2", 0.6), ("Synthesis", 0.9), ("Brick", 0.9),
                 ("LevelDone", 1.0), ("BarbellFail", 0.9), ("BarbellVictory", 0.9)]


def resources():
    write("resources/AudioData.json", {"data": [{"audioType": name, "audio": name, "volume": v}
                                                for name, v in AUDIO_VOLUMES]})
    write("resources/MainCameraBlends.json", {
        "defaultBlend": {"style": "EaseInOut", "time": 1},
        "customBlends": [
            {"from": "RoomCamera", "to": "GameCamera", "style": "EaseInOut", "time": 1},
            {"from": "GameCamera", "to": "RoomCamera", "style": "EaseInOut", "time": 1},
        ]})
