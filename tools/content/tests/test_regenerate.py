#!/usr/bin/env python3
"""The content check catches each way assets/ can drift from its generators, and a full
regeneration copies what changed, names stale files and keeps pictures that differ by noise.

Runs regenerate.py on a small fixture: a manifest with one scripted generator (two files), one
"rendered" one (a picture) and a hand-authored file."""
import contextlib
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
sys.path.insert(0, CONTENT)
import content  # noqa: E402
import regenerate  # noqa: E402

# Writes Data/One.json and Data/Two.json; FIXTURE_EXTRA=REL also writes REL, FIXTURE_FAIL fails,
# FIXTURE_SKIP_TWO leaves Two.json out.
GENERATOR = """
import os, sys
sys.path.insert(0, %r)
import content
out = content.output(None)
if os.environ.get("FIXTURE_FAIL"):
    sys.exit("broken on purpose")
out.json("Data/One.json", {"one": 1})
if not os.environ.get("FIXTURE_SKIP_TWO"):
    out.json("Data/Two.json", {"two": [2, 2]})
if os.environ.get("FIXTURE_EXTRA"):
    out.json(os.environ["FIXTURE_EXTRA"], {})
"""

# Writes Pictures/Dot.png, 16x16: grey, with FIXTURE_SHADE pixels of the first row white.
PAINTER = """
import os, sys
sys.path.insert(0, %r)
import content
shade = int(os.environ.get("FIXTURE_SHADE", "0"))
rows = b"".join(b"\\0" + b"".join(bytes([255, 255, 255, 255] if y == 0 and x < shade else [90, 90, 90, 255])
                                 for x in range(16)) for y in range(16))
content.output(None).png("Pictures/Dot.png", 16, 16, rows)
"""


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


class ContentCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The fixture in its committed state (everything as its generators write it), copied
        # afresh for every test and every row.
        cls.committed = tempfile.mkdtemp(prefix="slurp-content-test-")
        for name, text in (("gen.py", GENERATOR), ("paint.py", PAINTER)):
            with open(os.path.join(cls.committed, name), "w") as f:
                f.write(text % CONTENT)
        with open(os.path.join(cls.committed, "manifest.json"), "w") as f:
            json.dump({"generators": [
                {"name": "data", "kind": "scripted", "script": "gen.py", "writes": ["Data/*.json"]},
                {"name": "dot", "kind": "rendered", "script": "paint.py", "writes": ["Pictures/Dot.png"]}],
                "handAuthored": [{"files": ["Scenes/*.json"]}]}, f)
        out = content.Output(os.path.join(cls.committed, "assets"))
        out.json("Data/One.json", {"one": 1})
        out.json("Data/Two.json", {"two": [2, 2]})
        out.json("Scenes/Main.json", {})
        subprocess.run([sys.executable, os.path.join(cls.committed, "paint.py"), "--out", out.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.committed)

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="slurp-content-test-")
        self.addCleanup(shutil.rmtree, self.root)
        shutil.copytree(self.committed, self.root, dirs_exist_ok=True)
        self.manifest = os.path.join(self.root, "manifest.json")
        with open(self.manifest) as f:
            m = json.load(f)
        for g in m["generators"]:
            g["script"] = os.path.join(self.root, g["script"])
        with open(self.manifest, "w") as f:
            json.dump(m, f)
        self.assets = os.path.join(self.root, "assets")

    def run_tool(self, *args, env=None):
        """regenerate.py's exit code and output; its generators see `env` added to the environment."""
        saved = dict(os.environ)
        os.environ.update(env or {})
        printed = io.StringIO()
        try:
            with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(printed):
                code = regenerate.main(["--manifest", self.manifest] + list(args))
        finally:
            os.environ.clear()
            os.environ.update(saved)
        return code, printed.getvalue()

    def regenerate(self, *args, env=None):
        code, out = self.run_tool("--out", self.assets, *args, env=env)
        self.assertEqual(code, 0, out)
        return out

    def check(self, env=None):
        return self.run_tool("--check", "--assets", self.assets, env=env)

    def write(self, rel, text):
        path = os.path.join(self.assets, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def test_clean_assets_pass(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)
        self.assertIn("matches", out)

    def test_each_kind_of_drift_fails_with_its_reason(self):
        def edited():
            self.write("Data/One.json", '{\n "one": 2\n}\n')

        def removed():
            os.remove(os.path.join(self.assets, "Data", "Two.json"))

        def unclassified():
            self.write("Other/New.json", "{}\n")

        def edit_manifest(change):
            with open(self.manifest) as f:
                m = json.load(f)
            change(m)
            with open(self.manifest, "w") as f:
                json.dump(m, f)

        def twice():
            edit_manifest(lambda m: m["handAuthored"].append({"files": ["Data/One.json"]}))

        def gone_input():
            edit_manifest(lambda m: m["generators"][0].update(reads=[os.path.join(self.root, "moved.json")]))

        def stale():
            self.write("Data/Old.json", "{}\n")

        def unused_pattern():
            os.remove(os.path.join(self.assets, "Scenes", "Main.json"))

        rows = [  # (case, what it does to the fixture, environment of the generator, expected words)
            ("an edited generated file", edited, {}, '- "one": 2'),
            ("a generated file not committed", removed, {}, "Data/Two.json, which is not in assets/"),
            ("a file in no list", unclassified, {}, "assets/Other/New.json is in no list"),
            ("a file in two lists", twice, {}, "assets/Data/One.json is claimed by data and hand-authored"),
            ("a committed file no longer written", stale, {}, "assets/Data/Old.json is claimed by data, which no longer"),
            ("a pattern that matches nothing", unused_pattern, {}, "pattern 'Scenes/*.json' matches no file"),
            ("an input that is gone", gone_input, {}, "moved.json, which does not exist"),
            ("a write outside the generator's claim", None, {"FIXTURE_EXTRA": "Scenes/Main.json"},
             "data writes Scenes/Main.json, which its manifest entry does not claim"),
            ("a file the generator stops writing", None, {"FIXTURE_SKIP_TWO": "1"}, "Data/Two.json is claimed by data"),
            ("a generator that fails", None, {"FIXTURE_FAIL": "1"}, "broken on purpose"),
        ]
        for case, change, env, expected in rows:
            with self.subTest(case):
                self.setUp()
                if change:
                    change()
                code, out = self.check(env)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_regeneration_copies_changes_names_stale_files_and_keeps_noise(self):
        self.write("Data/One.json", "old\n")
        self.write("Data/Old.json", "{}\n")
        dot = os.path.join(self.assets, "Pictures", "Dot.png")
        committed_dot = read(dot, "rb")
        out = self.regenerate(env={"FIXTURE_SHADE": "1"})  # one pixel of 256 differs: noise
        self.assertIn("changed  Data/One.json", out)
        self.assertNotIn("changed  Data/Two.json", out)
        self.assertIn("stale    Data/Old.json", out)
        self.assertIn("rendering noise (--exact takes them): Pictures/Dot.png", out)
        self.assertEqual(read(dot, "rb"), committed_dot)
        self.assertEqual(read(os.path.join(self.assets, "Data", "One.json")), '{\n "one": 1\n}\n')
        out = self.regenerate(env={"FIXTURE_SHADE": "8"})  # a visible change
        self.assertIn("changed  Pictures/Dot.png", out)
        out = self.regenerate("--exact", env={"FIXTURE_SHADE": "9"})
        self.assertIn("changed  Pictures/Dot.png", out)

    def test_pictures_compare_by_their_pixels(self):
        out = content.Output(self.root)
        rows = b"".join(b"\0" + bytes([10, 20, 30, 255]) * 8 for _ in range(8))
        out.png("a.png", 8, 8, rows)
        with open(out.path("a.png"), "rb") as f:
            data = f.read()
        # The same picture packed by another zlib: other bytes in IDAT, the same pixels.
        start = data.index(b"IDAT") - 4
        idat = zlib.compress(rows, 1)
        repacked = data[:start] + struct.pack(">I", len(idat)) + b"IDAT" + idat + \
            struct.pack(">I", zlib.crc32(b"IDAT" + idat)) + data[data.index(b"IEND") - 4:]
        self.assertNotEqual(repacked, data)
        with open(out.path("b.png"), "wb") as f:
            f.write(repacked)
        out.png("c.png", 8, 8, rows[:-1] + b"\0")  # the last pixel's alpha differs
        self.assertTrue(regenerate.same_content(out.path("b.png"), out.path("a.png")))
        self.assertFalse(regenerate.same_content(out.path("c.png"), out.path("a.png")))

    def test_output_paths_stay_below_the_output_folder(self):
        out = content.Output(self.root)
        for bad in ("../x.json", "/etc/x.json", "a/../../x.json", "a//b.json", "a\\b.json"):
            with self.subTest(bad):
                with self.assertRaises(ValueError):
                    out.path(bad)


class FontCheck(unittest.TestCase):
    """A glyph a string table needs that its font lacks stops the fonts generator (and so the
    content check), naming the table, the key and the character."""

    def test_a_missing_glyph_names_table_key_and_character(self):
        import make_fonts
        tables = [("ja", {"main.play": ["プレイ"], "main.level": ["レベル {0}"]})]
        have = {ord(c) for c in "プレイ レベル{0}"}
        make_fonts.check(have, tables, "Fixture.otf")  # everything there: no complaint
        with self.assertRaises(SystemExit) as stop:
            make_fonts.check(have - {ord("ベ")}, tables, "Fixture.otf")
        message = str(stop.exception)
        self.assertIn("Fixture.otf", message)
        self.assertIn("Strings/ja.json key 'main.level'", message)
        self.assertIn("U+30D9", message)


if __name__ == "__main__":
    unittest.main()
