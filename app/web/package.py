#!/usr/bin/env python3
"""Makes the browser's content package: content/ at /content, and the fonts the
text is drawn with at the paths the game opens them by, cut down to the characters
the content uses (the Chinese one is 5 MB whole). Then emscripten's file packager
writes homefix.data and the homefix-data.js that loads it.

  package.py CONTENT_DIR OUT_DIR FILE_PACKAGER FONT...

Prints one line with the sizes."""

import json
import os
import shutil
import subprocess
import sys

SKIPPED_SUFFIXES = (".py", ".pyc", ".md")


def texts(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, list):
        for v in value:
            texts(v, out)
    elif isinstance(value, dict):
        for k, v in value.items():
            out.update(k)
            texts(v, out)


def used_characters(content):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("\u00a0\u2026\u00d7\u2019\u201c\u201d\u2013\u2014\u00b7\uff0c\u3002\uff01\uff1f\uff1a")
    for root, _, files in os.walk(content):
        for name in files:
            if not name.endswith(".json"):
                continue
            path = os.path.join(root, name)
            try:
                with open(path, encoding="utf-8") as f:
                    texts(json.load(f), chars)
            except (OSError, ValueError) as e:
                sys.exit(f"package.py: {path}: cannot read: {e}")
    return chars


def subset(font, chars, dest):
    """True when cut down; False when fontTools is missing and the whole font is copied."""
    try:
        from fontTools import subset as ft_subset  # Debian's python3-fonttools
        from fontTools.ttLib import TTFont
    except ImportError:
        shutil.copyfile(font, dest)
        return False
    options = ft_subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.hinting = True
    f = TTFont(font, fontNumber=0, lazy=False)
    sub = ft_subset.Subsetter(options)
    sub.populate(text="".join(sorted(chars)))
    sub.subset(f)
    f.save(dest)
    return True


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    content, out, packager = sys.argv[1:4]
    fonts = sys.argv[4:]
    stage = os.path.join(out, "package")
    shutil.rmtree(stage, ignore_errors=True)
    shutil.copytree(content, os.path.join(stage, "content"),
                    ignore=lambda d, names: [n for n in names if n.endswith(SKIPPED_SUFFIXES) or n == "__pycache__"])
    chars = used_characters(content)
    cut = True
    for font in fonts:
        dest = os.path.join(stage, "fonts", font.lstrip("/"))
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        cut = subset(font, chars, dest) and cut
    cmd = [sys.executable, packager, os.path.join(out, "homefix.data"),
           "--preload", os.path.join(stage, "content") + "@/content"]
    for font in fonts:
        cmd.append(os.path.join(stage, "fonts", font.lstrip("/")) + "@" + font)
    cmd.append("--js-output=" + os.path.join(out, "homefix-data.js"))
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    size = os.path.getsize(os.path.join(out, "homefix.data"))
    font_bytes = sum(os.path.getsize(os.path.join(stage, "fonts", f.lstrip("/"))) for f in fonts)
    print(f"content package: {size / 1e6:.1f} MB, of it fonts {font_bytes / 1e6:.2f} MB"
          f"{'' if cut else ' (whole: no fontTools to cut them down)'}")


if __name__ == "__main__":
    main()
