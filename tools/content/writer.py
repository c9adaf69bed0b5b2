"""Where the content goes and how its files read: JSON laid out to a line width, and PNGs."""

import json
import os

import meshgen


ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))


def r(v):
    """Rounds floats so the files read cleanly."""
    if isinstance(v, float):
        v = round(v, 4)
        return int(v) if v == int(v) and abs(v) < 1e9 else v
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, dict):
        return {k: r(x) for k, x in v.items()}
    return v


def fmt(v, indent=0, width=118):
    compact = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if indent + len(compact) <= width or not isinstance(v, (dict, list)) or not v:
        return compact
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + fmt(x, indent + 2, width).lstrip()
                 for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + fmt(x, indent + 2, width) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(fmt(r(meshgen.shipped_names(data))) + "\n")


def png_bytes(width, height, pixel):
    """An RGBA PNG file's bytes; pixel(x, y) gives (r, g, b, a) in 0..255 for row y from the top."""
    import struct
    import zlib
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    return png + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def write_png(rel, size, pixel):
    """An RGBA PNG of size x size; pixel(x, y) gives (r, g, b, a) in 0..255, y down, at pixel centres."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(size, size, lambda x, y: pixel(x + 0.5, y + 0.5)))
