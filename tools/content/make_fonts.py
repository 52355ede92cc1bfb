#!/usr/bin/env python3
"""Writes the fallback fonts that draw the string tables' scripts: Debian's Noto fonts cut down
to the characters the tables use, so eleven languages add well under a megabyte.

  Fonts/Noto/NotoSans-Subset.ttf     Latin, Cyrillic and the rest of the alphabetic tables
  Fonts/Noto/NotoSansJP-Subset.otf   the Japanese table       (Noto Sans CJK JP)
  Fonts/Noto/NotoSansKR-Subset.otf   the Korean table         (Noto Sans CJK KR)
  Fonts/Noto/NotoSansSC-Subset.otf   the Simplified Chinese table (Noto Sans CJK SC)

Each language's own name (Strings/languages.json) goes into the font of its script, since the
language choice shows every name at once. A character a table needs that its font does not
have stops the run with the table, the key and the character named, so a translation can never
ship boxes. Needs fontTools (Debian: python3-fonttools) and fonts-noto-core, fonts-noto-cjk.
"""
import json
import os
import sys

import content

try:
    from fontTools import subset
    from fontTools.ttLib import TTCollection, TTFont
except ImportError:  # a Python of its own (pyenv, venv) without Debian's packages
    sys.path.append("/usr/lib/python3/dist-packages")
    from fontTools import subset
    from fontTools.ttLib import TTCollection, TTFont

NOTO_SANS = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
# Faces of the CJK collection, by the name each carries.
CJK_FACES = {"ja": "Noto Sans CJK JP Bold", "ko": "Noto Sans CJK KR Bold", "zh-Hans": "Noto Sans CJK SC Bold"}
OUT = {"latin": "Fonts/Noto/NotoSans-Subset.ttf", "ja": "Fonts/Noto/NotoSansJP-Subset.otf",
       "ko": "Fonts/Noto/NotoSansKR-Subset.otf", "zh-Hans": "Fonts/Noto/NotoSansSC-Subset.otf"}
# Always in the alphabetic font: printable ASCII, the ellipsis, and the spaces that group digits.
BASE = {chr(c) for c in range(0x20, 0x7F)} | {"\u00A0", "\u202F", "\u2026", "\u2019", "\u00B7"}
STRINGS = os.path.join(content.ASSETS, "Strings")


def texts(entry):
    return list(entry.values()) if isinstance(entry, dict) else [entry]


def tables():
    """{code: {key: [texts]}} of every table, by the language list's codes."""
    with open(os.path.join(STRINGS, "languages.json"), encoding="utf-8") as f:
        languages = json.load(f)
    out = {}
    for lang in languages:
        with open(os.path.join(STRINGS, lang["code"] + ".json"), encoding="utf-8") as f:
            out[lang["code"]] = {k: texts(v) for k, v in json.load(f).items() if not k.startswith("//")}
    return languages, out


def chars_of(table):
    return {c for values in table.values() for t in values for c in t if c not in "\n\t"}


def open_face(path, face_name=None):
    if face_name is None:
        return TTFont(path, recalcTimestamp=False, lazy=False)
    collection = TTCollection(path, lazy=False)
    for i, font in enumerate(collection.fonts):
        if font["name"].getDebugName(4) == face_name:
            return TTFont(path, fontNumber=i, recalcTimestamp=False, lazy=False)
    sys.exit("make_fonts: %s has no face named %r" % (path, face_name))


def cut(font, chars, out_path):
    options = subset.Options()
    options.layout_features = ["kern", "liga", "locl", "ccmp", "mark", "mkmk", "vert", "palt"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True  # the missing-glyph box stays a box
    options.hinting = False        # the game draws unhinted
    options.desubroutinize = True  # a few hundred glyphs do not need shared subroutines
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(ord(c) for c in chars))
    sub.subset(font)
    font.save(out_path)


def check(font_chars, needs, font_file):
    """Stops with every character a table needs that `font_chars` lacks, named with its key."""
    missing = []
    for code, table in needs:
        for key, values in table.items():
            for t in values:
                for c in t:
                    if c not in "\n\t" and ord(c) not in font_chars:
                        missing.append("Strings/%s.json key %r: U+%04X %r" % (code, key, ord(c), c))
    if missing:
        sys.exit("make_fonts: %s lacks glyphs the string tables need:\n  " % font_file + "\n  ".join(sorted(set(missing))))


def main():
    out = content.output(__doc__)
    languages, all_tables = tables()
    names = {l["code"]: {"name": [l["name"]]} for l in languages}
    latin_needs = [(code, t) for code, t in all_tables.items() if code not in CJK_FACES]
    latin_needs += [(code + " (its name)", names[code]) for code in all_tables if code not in CJK_FACES]
    jobs = [("latin", NOTO_SANS, None, latin_needs)]
    for code, face in CJK_FACES.items():
        # Characters the alphabetic font draws stay there; the CJK face gets its script.
        jobs.append((code, NOTO_CJK, face, [(code, all_tables[code]), (code + " (its name)", names[code])]))
    latin_chars = BASE | set().union(*(chars_of(t) for _, t in latin_needs))
    for name, path, face, needs in jobs:
        font = open_face(path, face)
        have = set(font.getBestCmap())
        # A CJK face keeps printable ASCII too: the game checks every font it loads by its basic
        # Latin letters, and a few kilobytes buy that check.
        wanted = latin_chars if name == "latin" else ({c for _, t in needs for c in chars_of(t)} - latin_chars) | BASE
        if name == "latin":
            check(have, needs, os.path.basename(path))
        else:
            check(have | {ord(c) for c in latin_chars}, needs, "%s (%s)" % (os.path.basename(path), face))
        cut(font, {c for c in wanted if ord(c) in have}, out.path(OUT[name]))


if __name__ == "__main__":
    main()
