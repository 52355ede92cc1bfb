#!/usr/bin/env python3
"""The star rule (the shares of time left that earn 3 and 2 stars) has one home: the
ThreeStarRatio and TwoStarRatio of src/hud/timer/TimerPanel.h. The pay (which hands its stars to
the completion screen) and the bot ask TimerPanel for stars; a second copy of the thresholds anywhere in the code or the
content generators (a literal 0.667 or 0.334, a second StarsFor) would let them drift apart.

Usage: check_star_rule.py [repository root]. Prints every second home; exit status 1 if any.
"""
import os
import re
import sys

HOME = "src/hud/timer/TimerPanel.h"
THRESHOLD = re.compile(r"(?<![\w.])0?\.(667|334)\d*f?(?![\w.])")
RULE = re.compile(r"\bStarsFor\s*\(")
SCANNED = ("src", "tools", "bench", "fuzz")
SOURCES = (".h", ".cpp", ".py", ".json")


def second_homes(root):
    found = []
    for top in SCANNED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCES) or name == os.path.basename(__file__):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        code = line.split("//")[0] if name.endswith((".h", ".cpp")) else line.split("#")[0]
                        if THRESHOLD.search(code) and rel != HOME:
                            found.append(f"{rel}:{number}: {line.strip()}  (a star threshold outside {HOME})")
                        if RULE.search(code) and rel not in (HOME, "src/hud/timer/TimerPanel.cpp"):
                            if re.search(r"\bint\s+(\w+::)*StarsFor\s*\(", code):
                                found.append(f"{rel}:{number}: {line.strip()}  (a second star rule)")
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
    found = second_homes(root)
    for f in found:
        print(f)
    print(f"star rule: {len(found)} homes besides {HOME}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
