"""Room materials, the sound table and the camera blends."""

from .writer import write
from .rooms import ROOM_TEXTURES


def materials():
    write("materials/Room.json", {"color": "#ffffff", "look": "Lit", "textures": {"_MainTex": ROOM_TEXTURES[0]},
                                  "mainTextureScale": [3, 2]})
    floors = {
        "FloorOak": "gen:stripes:#c99a62:#b58450:10:h",
        "FloorWalnut": "gen:stripes:#8d5d3d:#7a4d31:10:h",
        "FloorTile": "gen:checker:#ece8df:#cbc4b7:8",
        "FloorCarpet": "gen:noise:#a3b0cc:#8391b3:16:3",
        "FloorMint": "gen:checker:#d7efe3:#b5dcc8:6",
    }
    for name, tex in floors.items():
        write("materials/%s.json" % name, {"color": "#ffffff", "look": "Lit", "textures": {"_MainTex": tex},
                                           "mainTextureScale": [4, 4]})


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
