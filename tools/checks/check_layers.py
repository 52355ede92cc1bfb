#!/usr/bin/env python3
"""Checks that every #include in src/, tests/, bench/, tools/ and fuzz/ follows the layers.

  engine  <- nothing above it
  core    <- engine
  game    <- core, engine        (src/gameplay, src/levels, src/hud, src/screens: one library)
  shop    <- core, engine
  app     <- everything          (src/app, bench/, tools/, fuzz/, tests/e2e)

Tests sit in the layer of the folder they test (tests/engine/physics is engine, tests/hud/timer
is game). A header under an `internal/` folder belongs to the folder holding `internal/`: only
files under that folder may include it (fuzz/ targets, which drive internal readers directly,
excepted), and a public header (one outside an `internal/` folder) may include only the internal
headers of its own folder: one that pulls in another module's internal header hands it to all its
includers. The tests of a module (tests/engine/ui for src/engine/ui) may reach its internals. Third-party engine
libraries (SDL, OpenGL, Bullet, OpenAL, stb) are included only by src/engine and src/app.

An include is judged by the file it reaches, found as the compiler finds it: a quoted include
first beside the including file (so `"../../hud/timer/TimerPanel.h"` is src/hud/...), then in
the include folders (src/, tests/ for the test support, tools/content/capture/); an
angle-bracket include naming a folder of src/ (`<levels/LevelData.h>`) is that file too.

Usage: check_layers.py [repository root]. Prints every offending include; exit status 1 if any.
"""
import os
import re
import sys

LAYER_OF_TOP = {
    "engine": "engine", "core": "core", "shop": "shop", "app": "app",
    "gameplay": "game", "levels": "game", "hud": "game", "screens": "game",
}
# What each layer may include (its own layer included).
ALLOWED = {
    "engine": {"engine"},
    "core": {"core", "engine"},
    "game": {"game", "core", "engine"},
    "shop": {"shop", "core", "engine"},
    "app": {"app", "game", "shop", "core", "engine"},
}
# Test folders whose layer is not the layer of their first path part.
TEST_LAYERS = {"e2e": "app", "support": "engine"}
# Headers of the test support that stand on the application core.
TEST_SUPPORT_CORE = {"tests/support/GameStatics.h"}
THIRD_PARTY = re.compile(r"^(SDL2?/|SDL\.h|epoxy/|GL/|EGL/|AL/|btBullet|Bullet|LinearMath/|stb_|bullet/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".c", ".inl")
HEADERS = (".h", ".hpp", ".inl")


def layer_of(rel):
    """The layer of a repository-relative source path, or None when it is not checked."""
    parts = rel.split("/")
    if parts[0] == "src" and len(parts) > 2:
        return LAYER_OF_TOP.get(parts[1])
    if parts[0] == "tests":
        if rel in TEST_SUPPORT_CORE:
            return "core"
        if len(parts) < 3:
            return "app"
        return TEST_LAYERS.get(parts[1]) or LAYER_OF_TOP.get(parts[1], "app")
    if parts[0] in ("bench", "tools", "fuzz"):
        return "app"
    return None


def internal_owner(path):
    """The folder that owns an internal header (the one holding `internal/`), or None."""
    parts = path.split("/")
    if "internal" not in parts[:-1]:
        return None
    return "/".join(parts[: parts.index("internal")])


# Include folders besides the including file's own, as the build gives them.
INCLUDE_ROOTS = ("src", "tests", "tools/content/capture")


def resolve(root, rel, kind, target):
    """The repository-relative file an include reaches, or None when it is outside the repository
    (a system or third-party header). A project header is known by its first folder even when the
    file is missing, so a fixture tree needs no targets."""
    target = target.replace("\\", "/")
    if kind == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(rel), target)).replace(os.sep, "/")
        if not beside.startswith("../") and os.path.isfile(os.path.join(root, beside)):
            return beside
        if target.startswith("../") or target.startswith("./"):
            # Relative, file missing: still where it points, if that is inside the repository.
            return None if beside.startswith("../") else beside
    first = target.split("/")[0]
    if first in LAYER_OF_TOP:
        return "src/" + os.path.normpath(target).replace(os.sep, "/")
    if kind == '"':
        for top in INCLUDE_ROOTS[1:]:
            candidate = top + "/" + target
            if os.path.isfile(os.path.join(root, candidate)):
                return candidate
    return None


def within(folder, top):
    return folder == top or folder.startswith(top + "/")


def check_file(root, rel):
    problems = []
    layer = layer_of(rel)
    src_dir = os.path.dirname(rel)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"{rel}:{number}: {line.strip()}"
            if kind == "<" and THIRD_PARTY.match(target):
                if layer not in ("engine", "app"):
                    problems.append(f"{where}  ({layer} code includes an engine library header)")
                continue
            reached = resolve(root, rel, kind, target)
            if reached is None:
                continue  # a system header, or a test-local or tool-local one
            owner = internal_owner(reached)
            if owner and not rel.startswith("fuzz/") and not within(src_dir, owner) and not within(src_dir, "tests" + owner[3:]):
                problems.append(f"{where}  (internal header of {owner[4:] if owner.startswith('src/') else owner}/ reached from outside)")
            elif owner and rel.startswith("src/") and rel.endswith(HEADERS) and not internal_owner(rel) and src_dir != owner:
                problems.append(f"{where}  (public header of {src_dir[4:]}/ includes an internal header of {owner[4:]}/)")
            wanted = layer_of(reached)
            if layer and wanted and wanted not in ALLOWED[layer]:
                problems.append(f"{where}  ({layer} must not include {wanted})")
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
    problems = []
    checked = 0
    for top in ("src", "tests", "bench", "tools", "fuzz"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCES):
                    rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                    problems += check_file(root, rel)
                    checked += 1
    for p in problems:
        print(p)
    print(f"layers: {checked} files, {len(problems)} includes against the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
