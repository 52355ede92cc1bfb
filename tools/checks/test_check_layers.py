#!/usr/bin/env python3
"""check_layers.py on small fixture trees: one row per include, with the complaint it must
raise (or None when the include is allowed)."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

ROWS = [
    # (file, include, complaint expected in the report or None)
    ("src/engine/tween/Tweens.h", "engine/tween/internal/Record.h", None),
    ("src/engine/tween/Tweens.cpp", "engine/tween/internal/Record.h", None),
    ("src/engine/assets/Template.h", "engine/internal/JsonFields.h", "includes an internal header of engine/"),
    ("src/engine/assets/Template.cpp", "engine/internal/JsonFields.h", None),
    ("src/engine/audio/Sound.cpp", "engine/tween/internal/Record.h", "reached from outside"),
    ("tests/engine/tween/TweenTest.cpp", "engine/tween/internal/Record.h", "reached from outside"),
    ("fuzz/SaveFuzz.cpp", "engine/tween/internal/Record.h", None),
    ("src/core/panels/Panel.cpp", "hud/timer/TimerPanel.h", "core must not include game"),
    ("src/hud/timer/TimerPanel.cpp", "core/panels/Panel.h", None),
    ("src/shop/Shop.cpp", "gameplay/player/Player.h", "shop must not include game"),
    ("src/gameplay/Physics.cpp", "<btBulletDynamicsCommon.h>", "includes an engine library header"),
]


class CheckLayersTest(unittest.TestCase):
    def test_each_include_is_judged_by_its_layer_and_its_module(self):
        for rel, target, complaint in ROWS:
            with self.subTest(file=rel, include=target), tempfile.TemporaryDirectory() as root:
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path))
                line = f"#include {target}" if target.startswith("<") else f'#include "{target}"'
                with open(path, "w") as f:
                    f.write(line + "\n")
                problems = check_layers.check_file(root, rel)
                if complaint is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(complaint, problems[0])


if __name__ == "__main__":
    unittest.main()
