#!/usr/bin/env python3
"""check_layers.py on small fixture trees: one row per include, with the complaint it must
raise (or None when the include is allowed), and the files the tree holds besides the includer."""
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
    ("tests/engine/tween/TweenTest.cpp", "engine/tween/internal/Record.h", None),  # a module's own tests
    ("tests/engine/audio/SoundTest.cpp", "engine/tween/internal/Record.h", "reached from outside"),
    ("tests/engine/tweens/TweenTest.cpp", "engine/tween/internal/Record.h", "reached from outside"),
    ("fuzz/SaveFuzz.cpp", "engine/tween/internal/Record.h", None),
    ("src/core/panels/Panel.cpp", "hud/timer/TimerPanel.h", "core must not include game"),
    ("src/hud/timer/TimerPanel.cpp", "core/panels/Panel.h", None),
    ("src/shop/Shop.cpp", "gameplay/player/Player.h", "shop must not include game"),
    ("src/gameplay/Physics.cpp", "<btBulletDynamicsCommon.h>", "includes an engine library header"),
    # Every include form reaches a file, and the file is what is judged: relative paths...
    ("src/core/panels/Panel.cpp", '"../../hud/timer/TimerPanel.h"', "core must not include game"),
    ("src/hud/timer/TimerPanel.cpp", '"../../core/panels/Panel.h"', None),
    ("src/engine/audio/Sound.cpp", '"../tween/internal/Record.h"', "reached from outside"),
    ("src/core/panels/Panel.cpp", '"./../../levels/LevelData.h"', "core must not include game"),
    ("src/core/panels/Panel.cpp", '"../../../outside/Thing.h"', None),
    # ...a header beside the includer (only when it is there, as for the compiler)...
    ("src/engine/tween/Sequence.cpp", '"internal/Record.h"', None, "src/engine/tween/internal/Record.h"),
    ("src/screens/Card.h", '"internal/Cache.h"', None, "src/screens/internal/Cache.h"),
    ("src/screens/Card.cpp", '"Card.h"', None),
    # ...angle brackets naming a folder of src/...
    ("src/core/panels/Panel.cpp", "<levels/LevelData.h>", "core must not include game"),
    ("src/core/panels/Panel.cpp", "<engine/render/internal/GlRenderer.h>", "reached from outside"),
    ("src/hud/timer/TimerPanel.cpp", "<core/panels/Panel.h>", None),
    ("src/core/panels/Panel.cpp", "<vector>", None),
    # ...and the test folders, found beside or under tests/.
    ("tests/engine/core/ObjectsTest.cpp", '"../../screens/GameSceneFixture.h"', "engine must not include game"),
    ("tests/e2e/ShopTest.cpp", '"../screens/GameSceneFixture.h"', None),
    ("tests/engine/core/ObjectsTest.cpp", '"support/GameStatics.h"', "engine must not include core", "tests/support/GameStatics.h"),
]


class CheckLayersTest(unittest.TestCase):
    def test_each_include_is_judged_by_its_layer_and_its_module(self):
        for rel, target, complaint, *present in ROWS:
            with self.subTest(file=rel, include=target), tempfile.TemporaryDirectory() as root:
                for other in present:  # a file the include finds beside its includer
                    os.makedirs(os.path.join(root, os.path.dirname(other)), exist_ok=True)
                    open(os.path.join(root, other), "w").close()
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                line = f"#include {target}" if target[0] in "<\"" else f'#include "{target}"'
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
