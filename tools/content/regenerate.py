#!/usr/bin/env python3
"""Regenerates the game's generated content, or checks that assets/ matches its generators.

    python3 tools/content/regenerate.py [--out DIR] [--build DIR] [--no-render] [NAME...]
    python3 tools/content/regenerate.py --check [--soundgen PATH] [NAME... | manifest]

manifest.json beside this script lists the generators in the order they run, the files under
assets/ each one writes, and the hand-authored files. Every generator takes `--out DIR` and
writes only below it.

Without --check, the generators (all, or the ones named) write into DIR (default: assets/).
Each runs into a scratch folder first; its files are then copied into DIR (only those whose
bytes changed), and a file it writes that its manifest entry does not claim stops the run.
The C++ generators are built first (`cmake --build BUILD --target soundgen capture_icons`,
BUILD defaulting to build/dev) unless --soundgen/--capture-icons give their paths. The
rendered icons run after the scripted content (they photograph the item and skin templates
from the repository's assets/) with SDL_VIDEODRIVER=offscreen unless a video driver is set
and llvmpipe on one thread (LP_NUM_THREADS=1, steadier pixels) unless that is set;
a rendered picture that differs from the one in DIR only by rendering noise (at most 1% of its
channel values) leaves that one in place (--exact takes it as drawn); --no-render leaves the
icons out.

--check runs the scripted generators (all, or the ones named) into a scratch folder and fails
when a file differs from assets/ (byte for byte; a PNG by its pixels, which another zlib packs
into other bytes), is written but not committed, or is claimed and committed
but no longer written. Without names, or with the name `manifest`, it also fails when a file
under assets/ is claimed by no entry or by two, a pattern matches nothing, or the manifest
names a program or input that is gone. The rendered icons are never compared (see "why" in
the manifest).
"""
import argparse
import concurrent.futures
import difflib
import filecmp
import glob
import json
import os
import re
import shutil
import subprocess
import struct
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(REPO, "assets")
MANIFEST = os.path.join(HERE, "manifest.json")
SKIPPED_DIRS = {"__pycache__"}
# Two GL captures of one template differ in a few pixels from run to run, and a little more
# after a change to the renderer: a rendered picture replaces the committed one only when more
# than this share of its channel values differ (or its size does).
RENDER_NOISE = 0.01


class Failure(Exception):
    pass


def pattern_regex(pattern):
    """A manifest pattern as a regular expression: '*' and '?' never cross a '/'."""
    out = ""
    for ch in pattern:
        out += "[^/]*" if ch == "*" else "[^/]" if ch == "?" else re.escape(ch)
    return re.compile(out + r"\Z")


def files_under(root):
    """Every file below `root`, as sorted paths relative to it with forward slashes."""
    found = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS)
        rel = os.path.relpath(folder, root)
        for n in names:
            found.append(n if rel == "." else rel.replace(os.sep, "/") + "/" + n)
    return sorted(found)


class Entry:
    def __init__(self, name, patterns, generator=None):
        self.name = name
        self.patterns = patterns
        self.regexes = [pattern_regex(p) for p in patterns]
        self.generator = generator or {}

    def claims(self, rel):
        return any(r.match(rel) for r in self.regexes)


def load_manifest(path=MANIFEST):
    try:
        with open(path) as f:
            return read_manifest(json.load(f))
    except (OSError, ValueError) as e:
        raise Failure("%s: %s" % (path, e))
    except (KeyError, TypeError, AttributeError) as e:
        raise Failure("%s: an entry lacks a field or has one of the wrong kind (%r)" % (path, e))


def read_manifest(data):
    generators, names = [], set()
    for g in data["generators"]:
        if g["name"] in names or g["name"] == "manifest":
            raise Failure("manifest: generator name %r is used twice or reserved" % g["name"])
        if g.get("kind") not in ("scripted", "rendered") or ("script" in g) == ("target" in g):
            raise Failure("manifest: generator %r needs a kind (scripted or rendered) and one of script, target"
                          % g["name"])
        names.add(g["name"])
        generators.append(Entry(g["name"], g["writes"], g))
    hand = [Entry("hand-authored", h["files"]) for h in data["handAuthored"]]
    return generators, hand


def classification_problems(generators, hand, assets=ASSETS):
    """Files under assets/ that no entry or two entries claim, and patterns that match nothing."""
    problems = []
    files = files_under(assets)
    entries = generators + hand
    for rel in files:
        owners = [e.name for e in entries if e.claims(rel)]
        if not owners:
            problems.append("assets/%s is in no list of the manifest: give it to its generator or to handAuthored"
                            % rel)
        elif len(owners) > 1:
            problems.append("assets/%s is claimed by %s" % (rel, " and ".join(owners)))
    for e in entries:
        for p, r in zip(e.patterns, e.regexes):
            if not any(r.match(rel) for rel in files):
                problems.append("%s: pattern %r matches no file under assets/" % (e.name, p))
    # The programs and inputs the manifest names, so a moved generator shows here too.
    for e in generators:
        g = e.generator
        for path in [g.get("script"), g.get("source")] + g.get("reads", []):
            if path and not glob.glob(os.path.join(REPO, path)):
                problems.append("%s: the manifest names %s, which does not exist" % (e.name, path))
    return problems


class Tools:
    """Where the C++ generators are: given on the command line, or built in a CMake build folder."""

    def __init__(self, args):
        self.paths = {"soundgen": args.soundgen, "capture_icons": args.capture_icons}
        self.build = args.build

    def need(self, targets):
        missing = [t for t in targets if not self.paths.get(t)]
        if not missing:
            return
        build = os.path.abspath(self.build) if self.build else os.path.join(REPO, "build", "dev")
        if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
            raise Failure("no CMake build in %s to build %s: configure one (cmake --preset dev) or pass --build DIR"
                          % (build, ", ".join(missing)))
        cmd = ["cmake", "--build", build, "--target"] + missing
        print("regenerate: " + " ".join(cmd), flush=True)
        if subprocess.run(cmd).returncode != 0:
            raise Failure("building %s failed" % ", ".join(missing))
        for t in missing:
            self.paths[t] = os.path.join(build, "tools", t)

    def path(self, target):
        return self.paths[target]


def command(entry, tools, out):
    g = entry.generator
    if "script" in g:
        return [sys.executable, os.path.join(REPO, g["script"]), "--out", out]
    return [tools.path(g["target"])] + g.get("args", []) + ["--out", out]


def run(entry, tools, out):
    """Runs one generator into `out`; returns the files it wrote there."""
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    if entry.generator["kind"] == "rendered":
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
        # llvmpipe's threads finish tiles in any order and move a pixel or two between runs;
        # on one thread the same capture gives the same bytes each time.
        env.setdefault("LP_NUM_THREADS", "1")
    os.makedirs(out, exist_ok=True)
    done = subprocess.run(command(entry, tools, out), env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, errors="replace")
    if done.returncode != 0:
        raise Failure("%s failed (exit code %d):\n%s" % (entry.name, done.returncode, done.stdout.rstrip()))
    return files_under(out)


def png_pixels(path):
    """(width, height, channels, bytes) of an 8-bit RGB or RGBA PNG, or None for any other file."""
    try:
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            return None
        pos, idat, header = 8, b"", None
        while pos + 8 <= len(data):
            n, kind = struct.unpack(">I4s", data[pos:pos + 8])
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", data[pos + 8:pos + 21])
            elif kind == b"IDAT":
                idat += data[pos + 8:pos + 8 + n]
            pos += 12 + n
        width, height, depth, colour, _, _, interlace = header
        if depth != 8 or colour not in (2, 6) or interlace:
            return None
        bpp = 3 if colour == 2 else 4
        raw, stride = zlib.decompress(idat), width * bpp
        pixels, prev = bytearray(), bytearray(stride)
        for y in range(height):
            kind = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for x in range(stride) if kind else ():
                a = line[x - bpp] if x >= bpp else 0
                b, c = prev[x], prev[x - bpp] if x >= bpp else 0
                if kind == 1:
                    line[x] = (line[x] + a) & 255
                elif kind == 2:
                    line[x] = (line[x] + b) & 255
                elif kind == 3:
                    line[x] = (line[x] + (a + b) // 2) & 255
                elif kind == 4:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            pixels += line
            prev = line
        return width, height, bpp, bytes(pixels)
    except (OSError, TypeError, ValueError, IndexError, struct.error, zlib.error):
        return None


def same_content(made, committed):
    """Byte for byte the same, or two PNGs with the same pixels (another zlib packs the same
    picture into other bytes)."""
    if filecmp.cmp(made, committed, shallow=False):
        return True
    a = png_pixels(made) if made.endswith(".png") else None
    return a is not None and a == png_pixels(committed)


def rendering_noise(made, committed):
    """True when a freshly rendered picture differs from the committed one only by noise."""
    a, b = png_pixels(made), png_pixels(committed)
    if a is None or b is None or a[:3] != b[:3]:
        return False
    differing = sum(1 for x, y in zip(a[3], b[3]) if x != y)
    return differing <= RENDER_NOISE * len(a[3])


def describe_difference(rel, made, committed):
    try:
        with open(made) as a, open(committed) as b:
            lines = list(difflib.unified_diff(b.readlines(), a.readlines(), "assets/" + rel, "regenerated/" + rel, n=2))
    except UnicodeDecodeError:
        return "assets/%s differs from what the generator writes (%d bytes committed, %d written)" % (
            rel, os.path.getsize(committed), os.path.getsize(made))
    shown = "".join(lines[:40]) + ("    ... (%d more diff lines)\n" % (len(lines) - 40) if len(lines) > 40 else "")
    return "assets/%s differs from what the generator writes:\n%s" % (rel, shown.rstrip())


def compare(entry, written, scratch, assets=ASSETS):
    """What differs between one generator's scratch output and the committed assets."""
    problems = []
    for rel in written:
        if not entry.claims(rel):
            problems.append("%s writes %s, which its manifest entry does not claim" % (entry.name, rel))
            continue
        committed = os.path.join(assets, rel)
        if not os.path.exists(committed):
            problems.append("%s writes %s, which is not in assets/ (regenerate and commit it)" % (entry.name, rel))
        elif not same_content(os.path.join(scratch, rel), committed):
            problems.append(describe_difference(rel, os.path.join(scratch, rel), committed))
    made = set(written)
    for rel in files_under(assets):
        if entry.claims(rel) and rel not in made:
            problems.append("assets/%s is claimed by %s, which no longer writes it (delete it, or claim it elsewhere)"
                            % (rel, entry.name))
    return problems


def check(generators, hand, names, tools, jobs, assets=ASSETS):
    rendered = [g.name for g in generators if g.generator["kind"] == "rendered" and g.name in names]
    if rendered:
        raise Failure("%s: rendered, so regenerated but never compared (see \"why\" in the manifest)"
                      % ", ".join(rendered))
    problems = []
    if not names or "manifest" in names:
        problems += classification_problems(generators, hand, assets)
    chosen = [g for g in generators if g.generator["kind"] == "scripted" and (not names or g.name in names)]
    tools.need(sorted({g.generator["target"] for g in chosen if "target" in g.generator}))
    with tempfile.TemporaryDirectory(prefix="slurp-content-") as scratch:
        def one(entry):
            out = os.path.join(scratch, entry.name)
            return compare(entry, run(entry, tools, out), out, assets)

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for entry, found in zip(chosen, pool.map(one, chosen)):
                problems += found
                print("checked %-14s %s" % (entry.name, "differs" if found else "matches assets/"), flush=True)
    return problems


def regenerate(generators, names, tools, out, render, exact, jobs):
    chosen = [g for g in generators if (not names or g.name in names) and (render or g.generator["kind"] != "rendered")]
    tools.need(sorted({g.generator["target"] for g in chosen if "target" in g.generator}))
    changed, stale, kept = [], [], []
    with tempfile.TemporaryDirectory(prefix="slurp-content-") as scratch:
        def one(entry):
            tmp = os.path.join(scratch, entry.name)
            written = run(entry, tools, tmp)
            strays = [rel for rel in written if not entry.claims(rel)]
            if strays:
                raise Failure("%s writes %s, which its manifest entry does not claim" % (entry.name, ", ".join(strays)))
            return tmp, written

        # The scripted generators are independent of one another; the rendered icons read the
        # templates the scripted ones write, so they run after those are in place, one at a time.
        for kind, workers in (("scripted", jobs), ("rendered", 1)):
            batch = [g for g in chosen if g.generator["kind"] == kind]
            with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
                for entry, (tmp, written) in zip(batch, pool.map(one, batch)):
                    for rel in written:
                        target = os.path.join(out, rel)
                        if not os.path.exists(target) or not same_content(os.path.join(tmp, rel), target):
                            if kind == "rendered" and not exact and rendering_noise(os.path.join(tmp, rel), target):
                                kept.append(rel)
                                continue
                            os.makedirs(os.path.dirname(target), exist_ok=True)
                            shutil.copyfile(os.path.join(tmp, rel), target)
                            changed.append(rel)
                    made = set(written)
                    stale += [rel for rel in files_under(out) if entry.claims(rel) and rel not in made]
                    print("%-14s %3d files" % (entry.name, len(written)), flush=True)
    for rel in changed:
        print("changed  " + rel)
    if kept:
        print("kept     %d committed pictures the new ones match but for rendering noise (--exact takes them): %s"
              % (len(kept), ", ".join(kept)))
    for rel in stale:
        print("stale    %s (claimed by its generator, which no longer writes it: delete it)" % rel)
    print("regenerate: %d files changed in %s" % (len(changed), out))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", metavar="NAME", help="generators to run (default: all)")
    parser.add_argument("--check", action="store_true", help="compare the scripted output with assets/ instead")
    parser.add_argument("--out", default=ASSETS, metavar="DIR", help="assets folder to write into (default: assets/)")
    parser.add_argument("--build", metavar="DIR", help="CMake build folder for the C++ generators (default: build/dev)")
    parser.add_argument("--soundgen", metavar="PATH", help="the soundgen binary (default: built in --build)")
    parser.add_argument("--capture-icons", metavar="PATH", help="the capture_icons binary (default: built in --build)")
    parser.add_argument("--no-render", action="store_true", help="leave out the GL-rendered icons")
    parser.add_argument("--exact", action="store_true",
                        help="take rendered icons as drawn, even where they differ from assets/ only by noise")
    parser.add_argument("--manifest", default=MANIFEST, metavar="FILE", help="the manifest (default: beside this script)")
    parser.add_argument("--assets", default=ASSETS, metavar="DIR", help="committed assets that --check compares with")
    parser.add_argument("-j", "--jobs", type=int, default=min(4, os.cpu_count() or 1), help="generators run at once")
    args = parser.parse_args(argv)
    try:
        generators, hand = load_manifest(args.manifest)
        known = {g.name for g in generators} | ({"manifest"} if args.check else set())
        unknown = [n for n in args.names if n not in known]
        if unknown:
            raise Failure("unknown generator %s (the manifest has: %s)" % (", ".join(unknown), ", ".join(sorted(known))))
        tools = Tools(args)
        if args.check:
            problems = check(generators, hand, args.names, tools, max(1, args.jobs), args.assets)
            for p in problems:
                print(p)
            if problems:
                print("content check: %d problems; change the generator (not the asset), then run "
                      "python3 tools/content/regenerate.py" % len(problems))
                return 1
            print("content check: assets/ matches its generators")
            return 0
        out = os.path.abspath(args.out)
        regenerate(generators, args.names, tools, out, not args.no_render, args.exact, max(1, args.jobs))
        if out == os.path.abspath(args.assets):
            for p in classification_problems(generators, hand, out):
                print("manifest: " + p)
        return 0
    except Failure as e:
        print("regenerate: %s" % e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
