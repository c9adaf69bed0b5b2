"""The rooms' textures and materials: a wallpaper atlas per cycle of the level list (one cell per room
theme and palette, so the shared room material dresses every room its own way), the floors, the
wall tiles, and the atlases of the pictures and the rugs."""

from . import decor_art
from .floors import FLOOR_TEXTURES, wall_tiles
from .painter import Image, write_canvas
from .wallpapers import THEME_PATTERNS
from .writer import write

# The wallpaper atlas: a cell per (theme, palette), rows in THEMES order, columns by palette. Each
# cell holds one repeat (WALL_REPEAT pixels, WALL_REPEAT_M metres of wall) with a border of the
# pattern wrapped round it, so that filtering at the cell's edge stays on the pattern.
WALL_CELL = 256
WALL_GUTTER = 16
WALL_REPEAT = WALL_CELL - 2 * WALL_GUTTER
WALL_REPEAT_M = 0.7
WALL_GRID = 4
CYCLES = 4
ROOM_TEXTURES = ["textures/rooms/Walls%d.png" % i for i in range(CYCLES)]

ART_TEXTURE = "textures/rooms/Art.png"
RUG_TEXTURE = "textures/rooms/Rugs.png"

# Floors: (texture, tint, repeats across the floor). The textures are pale, so one serves several woods.
FLOORS = {
    "FloorOak": ("Planks", "#dcab75", 6),
    "FloorHoney": ("WidePlanks", "#e6b47a", 5),
    "FloorWalnut": ("WidePlanks", "#93684d", 5),
    "FloorAsh": ("Planks", "#f2e4cf", 6),
    "FloorChevron": ("Chevron", "#d8a670", 5),
    "FloorChevronDark": ("Chevron", "#a4785a", 5),
    "FloorParquet": ("Parquet", "#cf9a66", 5),
    "FloorTile": ("Checker", "#ffffff", 4),
    "FloorTileBlue": ("Checker", "#dde6f2", 4),
    "FloorMint": ("Hex", "#ffffff", (7, 8.08)),
    "FloorTerracotta": ("Terracotta", "#df8d6b", 6),
}
CARPETS = {
    "FloorCarpet": "gen:noise:#c9c0dd:#b3a8cc:16:3",
    "FloorCarpetBlue": "gen:noise:#b9c6da:#a1b1ca:16:5",
}


def wall_cell_uv(theme_row, column):
    """(u0, v0, u1, v1) of a cell's repeat in the atlas, v up."""
    size = WALL_CELL * WALL_GRID
    x0 = column * WALL_CELL + WALL_GUTTER
    y0 = theme_row * WALL_CELL + WALL_GUTTER
    return (x0 / size, 1 - (y0 + WALL_REPEAT) / size, (x0 + WALL_REPEAT) / size, 1 - y0 / size)


def wall_atlases(themes, palettes):
    """The wallpaper atlas of each cycle: every cell moves on to its theme's next pattern."""
    for cycle, rel in enumerate(ROOM_TEXTURES):
        img = Image(WALL_CELL * WALL_GRID, WALL_CELL * WALL_GRID, "#ffffff")
        for row, theme in enumerate(themes):
            patterns = THEME_PATTERNS[theme]
            for col, p in enumerate(palettes[theme][:WALL_GRID]):
                tile = patterns[(col + cycle) % len(patterns)](WALL_REPEAT, p["paper"], p["ink"], p["ink2"])
                img.place(tile, col * WALL_CELL + WALL_GUTTER, row * WALL_CELL + WALL_GUTTER, WALL_REPEAT, WALL_REPEAT,
                          WALL_GUTTER)
        img.write(rel)


def art_uv(index, aspect):
    """(u0, v0, u1, v1) of a picture cut from its cell at width / height `aspect`, v up."""
    s = decor_art.ART_CELL
    cols = decor_art.ART_COLUMNS
    rows = (len(decor_art.ART) + cols - 1) // cols
    x0, y0 = (index % cols) * s, (index // cols) * s
    w, h = (s, s / aspect) if aspect >= 1 else (s * aspect, s)
    x0 += (s - w) / 2 + 2
    y0 += (s - h) / 2 + 2
    w -= 4
    h -= 4
    W, H = cols * s, rows * s
    return (x0 / W, 1 - (y0 + h) / H, (x0 + w) / W, 1 - y0 / H)


def rug_uv(kind, index):
    x0, y0, w, h = decor_art.rug_cell(kind, index)
    W, H = decor_art.RUG_ATLAS
    return ((x0 + 1) / W, 1 - (y0 + h - 1) / H, (x0 + w - 1) / W, 1 - (y0 + 1) / H)


def art_and_rugs():
    s = decor_art.ART_CELL
    cols = decor_art.ART_COLUMNS
    rows = (len(decor_art.ART) + cols - 1) // cols
    img = Image(cols * s, rows * s, "#ffffff")
    for i, paint in enumerate(decor_art.ART):
        img.place(paint(s), (i % cols) * s, (i // cols) * s, s, s)
    img.write(ART_TEXTURE)
    img = Image(*decor_art.RUG_ATLAS, color="#f3ece0")
    for i, paint in enumerate(decor_art.RECT_RUGS):
        x0, y0, w, h = decor_art.rug_cell("rect", i)
        img.place(paint(w, h), x0, y0, w, h)
    for i, paint in enumerate(decor_art.ROUND_RUGS):
        x0, y0, w, h = decor_art.rug_cell("round", i)
        img.place(paint(w), x0, y0, w, h)
    img.write(RUG_TEXTURE)


def lit(texture, color="#ffffff", scale=(1, 1)):
    return {"color": color, "look": "Lit", "textures": {"_MainTex": texture}, "mainTextureScale": list(scale)}


def room_textures(themes, palettes):
    """Writes every room texture and material."""
    wall_atlases(themes, palettes)
    # Mesh coordinates pick each room's cell; the texture is whichever cycle is in force.
    write("materials/Room.json", lit(ROOM_TEXTURES[0]))
    written = set()
    for name, (texture, tint, repeats) in FLOORS.items():
        rel = "textures/rooms/%s.png" % texture
        if rel not in written:
            write_canvas(rel, FLOOR_TEXTURES[texture]())
            written.add(rel)
        scale = repeats if isinstance(repeats, tuple) else (repeats, repeats)
        write("materials/%s.json" % name, lit(rel, tint, scale))
    for name, texture in CARPETS.items():
        write("materials/%s.json" % name, lit(texture, scale=(4, 4)))
    write_canvas("textures/rooms/WallTile.png", wall_tiles(256))
    write("materials/WallTile.json", lit("textures/rooms/WallTile.png"))
    art_and_rugs()
    write("materials/Art.json", lit(ART_TEXTURE))
    write("materials/Rugs.json", lit(RUG_TEXTURE))
