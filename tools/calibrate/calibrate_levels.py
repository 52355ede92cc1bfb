#!/usr/bin/env python3
"""Plays every level with the autoplay bot over many seeds and proposes each level's time limit.

    python3 tools/calibrate/calibrate_levels.py [--slurp build/release/slurp] [--seeds 10]
        [--levels 1-20] [--jobs 6] [--apply] [--table FILE]

Two rounds, at most --jobs game processes at a time (keep it at 6 or below on a shared machine):
1. Measure: every level's countdown is lifted to 600 s in a scratch copy of assets/, and the
   skill-1 bot plays each seed; how long it needs is the level's natural length. A run that
   does not finish in 600 s got stuck.
2. Check: with the proposed limits in place (the median skill-1 time over the share of the
   countdown the curve asks for: 25 % on level 1 rising to 60 % on level 19, and never below
   MIN_LIMIT_SECONDS), the bot plays
   every seed again at skill 1 and at skill 0.5.

It prints a table (per level: proposed limit, completion rate and median share of the
countdown used at skill 1 and 0.5) and writes it to --table. With --apply the proposed limits go
to tools/content/level_times.json, which the level generator reads; run
tools/content/make_levels.py afterwards so the committed level data follows.
The bonus level (20) keeps its limit: it ends when the time runs out.
"""
import argparse
import concurrent.futures as futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
TIMES = os.path.join(ROOT, "tools", "content", "level_times.json")
MEASURE_SECONDS = 600
BONUS_LEVEL = 20
# No countdown shorter than this: a level whose free booster clears it in seconds (the Enlarge
# on level 3, the Magnet on 5, the Freeze on 9) still gives the player time to read the targets
# and the offer. Such a level needs less than its goal share; the table marks its limit.
MIN_LIMIT_SECONDS = 30


def goal_share(level):
    """Share of the countdown the skill-1 bot should need: 25 % on level 1 to 60 % on 19."""
    return 0.25 + (0.60 - 0.25) * (min(level, 19) - 1) / 18.0


def level_data(assets, level):
    with open(os.path.join(assets, "LevelData", "Level%d.json" % level)) as f:
        return json.load(f)


def scratch_assets(limits):
    """A copy of assets/ with the given countdowns (level -> seconds)."""
    folder = tempfile.mkdtemp(prefix="slurp-calibrate-")
    target = os.path.join(folder, "assets")
    shutil.copytree(ASSETS, target)
    for level, seconds in limits.items():
        path = os.path.join(target, "LevelData", "Level%d.json" % level)
        data = level_data(target, level)
        data["levelTimeInSeconds"] = int(seconds)
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
    return folder, target


def play(slurp, assets, level, seed, skill):
    """One attempt; returns the bot's result line as a dict (result 'error' on failure)."""
    data_dir = tempfile.mkdtemp(prefix="slurp-run-")
    try:
        env = dict(os.environ, SLURP_ASSETS=assets)
        cmd = [slurp, "--headless", "--autoplay", "--attempts", "1", "--level", str(level), "--seed", str(seed),
               "--skill", str(skill), "--data-dir", data_dir]
        out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=900).stdout
        for line in out.splitlines():
            if line.startswith("{"):
                return json.loads(line)
        return {"level": level, "result": "error"}
    except (subprocess.TimeoutExpired, json.JSONDecodeError):
        return {"level": level, "result": "error"}
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)


def run_all(slurp, assets, jobs, runs):
    """runs: list of (level, seed, skill); returns {(level, skill): [result, ...]}."""
    results = {}
    with futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        todo = {pool.submit(play, slurp, assets, lv, seed, sk): (lv, sk) for lv, seed, sk in runs}
        for done in futures.as_completed(todo):
            results.setdefault(todo[done], []).append(done.result())
    return results


def used_seconds(result, limit):
    return limit - float(result.get("timeLeft", 0.0))


def summary(results, limit):
    done = [r for r in results if r["result"] == "completed"]
    shares = [used_seconds(r, limit) / limit for r in done]
    return len(done) / max(1, len(results)), (statistics.median(shares) if shares else float("nan"))


def parse_levels(text):
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(x) for x in text.split(",")]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--slurp", default=os.path.join(ROOT, "build", "release", "slurp"))
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--levels", default="1-20")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--apply", action="store_true")
    ap.add_argument("--table", default="")
    a = ap.parse_args()
    if not os.access(a.slurp, os.X_OK):
        sys.exit("no game at %s: build it first (or pass --slurp)" % a.slurp)
    levels = parse_levels(a.levels)
    seeds = list(range(1, a.seeds + 1))
    ordinary = [lv for lv in levels if lv != BONUS_LEVEL]

    # 1. Measure with a countdown no level needs.
    folder, assets = scratch_assets({lv: MEASURE_SECONDS for lv in ordinary})
    try:
        measured = run_all(a.slurp, assets, a.jobs, [(lv, s, 1.0) for lv in ordinary for s in seeds])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    proposed = {}
    stuck = {}
    for lv in ordinary:
        rs = measured.get((lv, 1.0), [])
        times = sorted(used_seconds(r, MEASURE_SECONDS) for r in rs if r["result"] == "completed")
        stuck[lv] = len(rs) - len(times)
        if not times:
            proposed[lv] = level_data(ASSETS, lv)["levelTimeInSeconds"]
            continue
        proposed[lv] = max(MIN_LIMIT_SECONDS, int(round(statistics.median(times) / goal_share(lv) / 5.0)) * 5)
    for lv in levels:
        if lv == BONUS_LEVEL:
            proposed[lv] = level_data(ASSETS, lv)["levelTimeInSeconds"]

    # 2. Check with the proposed limits, at skill 1 and 0.5.
    folder, assets = scratch_assets(proposed)
    try:
        checked = run_all(a.slurp, assets, a.jobs, [(lv, s, sk) for lv in levels for s in seeds for sk in (1.0, 0.5)])
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    lines = ["| level | limit (s) | goal share | skill 1: completed | skill 1: median share | "
             "skill 0.5: completed | skill 0.5: median share | stuck at 600 s |",
             "|---|---|---|---|---|---|---|---|"]
    for lv in levels:
        limit = proposed[lv]
        c1, m1 = summary(checked.get((lv, 1.0), []), limit)
        c5, m5 = summary(checked.get((lv, 0.5), []), limit)
        goal = "bonus" if lv == BONUS_LEVEL else "%.0f %%" % (100 * goal_share(lv))
        floor = " (floor)" if lv != BONUS_LEVEL and limit == MIN_LIMIT_SECONDS and m1 < goal_share(lv) - 0.05 else ""
        lines.append("| %d | %d%s | %s | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %s |" % (
            lv, limit, floor, goal, 100 * c1, 100 * m1, 100 * c5, 100 * m5,
            "-" if lv == BONUS_LEVEL else "%d of %d" % (stuck[lv], len(seeds))))
    table = "\n".join(lines)
    print(table)
    if a.table:
        with open(a.table, "w") as f:
            f.write("# Level calibration\n\nMade by `python3 tools/calibrate/calibrate_levels.py --seeds %d --table %s"
                    "%s` (%d seeds per level and skill).\nShares are of the countdown used by completed runs "
                    "(the bonus level always runs to its end); a limit marked (floor) is the %d s "
                    "minimum countdown, longer than the goal share asks for.\n\n%s\n" % (
                        a.seeds, os.path.relpath(a.table, ROOT), " --apply" if a.apply else "", len(seeds),
                        MIN_LIMIT_SECONDS, table))
    if a.apply:
        current = {}
        if os.path.exists(TIMES):
            with open(TIMES) as f:
                current = {int(k): v for k, v in json.load(f).items()}
        current.update({lv: proposed[lv] for lv in ordinary})
        with open(TIMES, "w") as f:
            json.dump({str(k): current[k] for k in sorted(current)}, f, indent=1)
            f.write("\n")
        print("wrote %s; now run tools/content/make_levels.py" % os.path.relpath(TIMES, ROOT))


if __name__ == "__main__":
    main()
