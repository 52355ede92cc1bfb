#!/usr/bin/env python3
"""Plays whole playthroughs with the autoplay bot and writes the difficulty and economy table.

    python3 tools/calibrate/playthroughs.py [--slurp build/release/slurp] [--seeds 10] [--attempts 60]
        [--skills 1,0.5,0.3] [--boosters free] [--jobs 8] [--table FILE] [--measure [--apply]]

A playthrough is what a player lives: a first launch in one process (a fresh data folder), then
--attempts attempts in a row from level 1, coins and boosters carried, losses retried. Every
skill plays --seeds playthroughs (seeds 1..N); the bot uses boosters as it does by default.

Default: play with the countdowns in assets/ and write the table (per level and skill: attempts,
completion share, median share of time left, star shares, coins), the curve's checks (ok or
MISSED) and the economy model (coins per attempt and per minute, what a booster costs in minutes
of play, when each skin is affordable at skill 0.5 with and without buying boosters).

--measure: play with every countdown lifted to 600 s (a scratch copy of assets/), so that no
attempt is lost, and propose each level's countdown from how long each skill took; with --apply
the proposals go to tools/content/level_times.json (run tools/content/regenerate.py levels after).
"""
import argparse
import concurrent.futures as futures
import glob
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
TIMES = os.path.join(ROOT, "tools", "content", "level_times.json")
REWARDS = os.path.join(ROOT, "tools", "content", "level_rewards.json")
# Three stars on levels 1-3 pay this; every later band pays what keeps skill 0.5's coins per
# minute from falling (see propose_rewards).
FIRST_REWARD = 60
BONUS_LEVEL = 20
LAST_LEVEL = 20
LIFTED_SECONDS = 600
FPS = 60.0
# Seconds a player spends around an attempt that the attempt's frames leave out: the main screen,
# the loading screen between attempts, reading the end screen.
OVERHEAD_SECONDS = 6.0
BANDS = [(1, 3), (4, 6), (7, 9), (10, 14), (15, 19)]
# A countdown never shorter than this: time to read the targets (a free booster's offer holds the
# clock still anyway).
MIN_LIMIT, MAX_LIMIT = 15, 150


# ----------------------------------------------------------------------------------------- play

def scratch_assets(lift):
    folder = tempfile.mkdtemp(prefix="slurp-playthrough-")
    target = os.path.join(folder, "assets")
    shutil.copytree(ASSETS, target)
    if lift:
        for path in glob.glob(os.path.join(target, "LevelData", "Level*.json")):
            with open(path) as f:
                data = json.load(f)
            if not data.get("bonusLevel") and not path.endswith("Level%d.json" % BONUS_LEVEL):
                data["levelTimeInSeconds"] = LIFTED_SECONDS
            with open(path, "w") as f:
                json.dump(data, f, indent=1)
    return folder, target


def playthrough(slurp, assets, seed, skill, attempts, boosters):
    """One first launch, `attempts` attempts; returns the attempt lines (dicts) in order."""
    data_dir = tempfile.mkdtemp(prefix="slurp-run-")
    try:
        env = dict(os.environ, SLURP_ASSETS=assets)
        cmd = [slurp, "--headless", "--autoplay", "--attempts", str(attempts), "--seed", str(seed), "--skill", str(skill),
               "--data-dir", data_dir]
        if boosters:
            cmd += ["--boosters", boosters]
        out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=3600).stdout
        lines = []
        for line in out.splitlines():
            if line.startswith("{"):
                try:
                    lines.append(json.loads(line))
                except json.JSONDecodeError:
                    pass
        return lines
    except subprocess.TimeoutExpired:
        return []
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)


def play_all(slurp, assets, seeds, skills, attempts, boosters, jobs):
    """{(skill, seed): [attempt, ...]}"""
    out = {}
    with futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        todo = {pool.submit(playthrough, slurp, assets, s, k, attempts, boosters): (k, s) for k in skills for s in seeds}
        for done in futures.as_completed(todo):
            out[todo[done]] = done.result()
    return out


# -------------------------------------------------------------------------------------- numbers

def pct(x):
    return "-" if x is None or (isinstance(x, float) and math.isnan(x)) else "%.0f %%" % (100 * x)


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def quantile(xs, q):
    if not xs:
        return float("nan")
    xs = sorted(xs)
    pos = q * (len(xs) - 1)
    lo = int(math.floor(pos))
    hi = min(lo + 1, len(xs) - 1)
    return xs[lo] + (xs[hi] - xs[lo]) * (pos - lo)


def by_level(runs, skill):
    """{level: [attempt, ...]} over every playthrough of `skill`."""
    out = {}
    for (k, _), lines in runs.items():
        if k != skill:
            continue
        for a in lines:
            out.setdefault(a["level"], []).append(a)
    return out


def left_share(a):
    limit = a.get("timeLimit") or 0
    return a["timeLeft"] / limit if limit > 0 else float("nan")


def level_row(attempts):
    done = [a for a in attempts if a["result"] == "completed"]
    stars = [a["stars"] for a in done]
    return {
        "attempts": len(attempts),
        "completed": len(done) / len(attempts) if attempts else float("nan"),
        "left": median([left_share(a) for a in done]),
        "stars": [stars.count(s) / len(stars) if stars else float("nan") for s in (1, 2, 3)],
        "coins": median([a["coins"] for a in done]),
    }


def first_loss(lines):
    """The shown level of a playthrough's first lost attempt (None: never lost)."""
    for a in lines:
        if a["result"] == "lost":
            return a["displayLevel"]
    return None


def reached_bonus(lines):
    return any(a["level"] == BONUS_LEVEL for a in lines)


# --------------------------------------------------------------------------------------- checks

def checks(runs, skills):
    """[(name, ok, detail)] for the curve and the stars."""
    out = []
    if 0.5 in skills:
        losses = [first_loss(lines) for (k, _), lines in sorted(runs.items()) if k == 0.5]  # by seed
        # A playthrough that never lost counts as losing beyond its last shown level.
        keyed = sorted((x if x is not None else 10 ** 6) for x in losses)
        med = median(keyed) if keyed else float("nan")
        shown = "never" if med >= 10 ** 6 else "%g" % med
        out.append(("skill 0.5: median first loss at shown level 5-12", 5 <= med <= 12,
                    "median %s (each: %s)" % (shown, ", ".join("-" if x is None else str(x) for x in losses))))
        rows = by_level(runs, 0.5)
        bad = [(lv, level_row(rows[lv])["completed"]) for lv in sorted(rows) if 8 <= lv < BONUS_LEVEL
               and not 0.55 <= level_row(rows[lv])["completed"] <= 0.90]
        out.append(("skill 0.5: levels 8+ completed in 55-90 % of attempts", not bad,
                    "outside: " + (", ".join("%d (%s)" % (lv, pct(c)) for lv, c in bad) or "none")))
        bad = [(lv, level_row(rows[lv])["stars"][2]) for lv in sorted(rows) if 6 <= lv < BONUS_LEVEL
               and not 0.10 <= level_row(rows[lv])["stars"][2] <= 0.60]
        out.append(("skill 0.5: three stars in 10-60 % of completions, levels 6+", not bad,
                    "outside: " + (", ".join("%d (%s)" % (lv, pct(c)) for lv, c in bad) or "none")))
    if 0.3 in skills:
        rows = by_level(runs, 0.3)
        bad = [(lv, level_row(rows[lv])["completed"]) for lv in sorted(rows) if lv < BONUS_LEVEL
               and level_row(rows[lv])["completed"] < 0.25]
        out.append(("skill 0.3: every level completed in at least 25 % of attempts", not bad,
                    "below: " + (", ".join("%d (%s)" % (lv, pct(c)) for lv, c in bad) or "none")))
        plays = [(s, reached_bonus(lines)) for (k, s), lines in sorted(runs.items()) if k == 0.3]
        missing = [s for s, ok in plays if not ok]
        out.append(("skill 0.3: every playthrough reaches the bonus level", not missing,
                    "%d of %d reached it" % (len(plays) - len(missing), len(plays))))
    if 1.0 in skills:
        rows = by_level(runs, 1.0)
        bad = [(lv, level_row(rows[lv])["stars"][2]) for lv in sorted(rows) if lv < BONUS_LEVEL
               and not level_row(rows[lv])["stars"][2] >= 0.5]
        out.append(("skill 1: three stars in at least half the completions of every ordinary level", not bad,
                    "below: " + (", ".join("%d (%s)" % (lv, pct(c)) for lv, c in bad) or "none")))
        bands = []
        for a, b in BANDS:
            shares = [left_share(x) for lv in range(a, b + 1) for x in rows.get(lv, []) if x["result"] == "completed"]
            bands.append(median(shares))
        rising = [i for i in range(1, len(bands)) if bands[i] > bands[i - 1] + 1e-9]
        out.append(("skill 1: median share of time left does not rise from band to band", not rising,
                    " / ".join("%d-%d: %s" % (a, b, pct(m)) for (a, b), m in zip(BANDS, bands))))
    return out


# -------------------------------------------------------------------------------------- economy

def booster_prices():
    out = {}
    for name in ("Enlarge", "Magnet", "Compass", "Freeze"):
        with open(os.path.join(ASSETS, "Boosters", name + ".json")) as f:
            data = json.load(f)
        out[name] = (find_key(data, "price"), find_key(data, "requiredLevel"))
    return out


def skin_prices():
    out = {}
    for path in sorted(glob.glob(os.path.join(ASSETS, "Shop", "Skins", "*.json"))):
        with open(path) as f:
            price = find_key(json.load(f), "price")
        if price:
            out[os.path.splitext(os.path.basename(path))[0]] = price
    return dict(sorted(out.items(), key=lambda kv: kv[1]))


def level_rewards():
    out = {}
    for lv in range(1, LAST_LEVEL + 1):
        with open(os.path.join(ASSETS, "LevelData", "Level%d.json" % lv)) as f:
            data = json.load(f)
        out[lv] = (data.get("coinRewardsByStars"), data.get("levelTimeInSeconds"))
    return out


def find_key(tree, key):
    if isinstance(tree, dict):
        if key in tree:
            return tree[key]
        for v in tree.values():
            found = find_key(v, key)
            if found is not None:
                return found
    elif isinstance(tree, list):
        for v in tree:
            found = find_key(v, key)
            if found is not None:
                return found
    return None


def minutes(a):
    return (a["frames"] / FPS + OVERHEAD_SECONDS) / 60.0


def affordability(runs, skill, prices):
    """{skin: median attempt at which the wallet first held its price (None: not within the run)}"""
    out = {}
    for skin, price in prices.items():
        at = []
        for (k, _), lines in runs.items():
            if k != skill:
                continue
            hit = next((i + 1 for i, a in enumerate(lines) if a.get("wallet", 0) >= price), None)
            at.append(hit if hit is not None else 10 ** 6)
        m = median(at) if at else float("nan")
        out[skin] = None if m >= 10 ** 6 else m
    return out


def shop_opening_attempt(runs, skill):
    """Median attempt after which the shop opens (shown level above 10)."""
    at = []
    for (k, _), lines in runs.items():
        if k == skill:
            at.append(next((i + 1 for i, a in enumerate(lines) if a["result"] == "completed" and a["displayLevel"] >= 10), 10 ** 6))
    return median(at) if at else float("nan")


def economy(runs, skills, bought_runs):
    lines = ["## Economy", ""]
    prices = booster_prices()
    rewards = level_rewards()
    lines.append("Coins per attempt and per minute of play (the attempt's frames at 60 per second and %d s around "
                 "it), by level and skill:" % OVERHEAD_SECONDS)
    lines.append("")
    head = "| level | reward 1/2/3 stars |" + "".join(" skill %g: coins/attempt | skill %g: coins/min |" % (k, k) for k in skills)
    lines += [head, "|---|---|" + "---|---|" * len(skills)]
    per_minute = {k: {} for k in skills}
    for lv in range(1, LAST_LEVEL + 1):
        row = "| %d | %s |" % (lv, "/".join(str(x) for x in (rewards[lv][0] or [])) if lv != BONUS_LEVEL else "per level eaten")
        for k in skills:
            att = by_level(runs, k).get(lv, [])
            if not att:
                row += " - | - |"
                continue
            coins = sum(a["coins"] for a in att)
            mins = sum(minutes(a) for a in att)
            per_minute[k][lv] = coins / mins if mins else float("nan")
            row += " %.0f | %.0f |" % (coins / len(att), per_minute[k][lv])
        lines.append(row)
    lines.append("")
    for k in skills:
        bands = []
        for a, b in BANDS:
            coins = sum(x["coins"] for lv in range(a, b + 1) for x in by_level(runs, k).get(lv, []))
            mins = sum(minutes(x) for lv in range(a, b + 1) for x in by_level(runs, k).get(lv, []))
            bands.append(coins / mins if mins else float("nan"))
        falling = [i for i in range(1, len(bands)) if bands[i] < bands[i - 1] * 0.95]
        lines.append("- skill %g, coins per minute by band (%s): %s — %s" % (
            k, ", ".join("%d-%d" % ab for ab in BANDS), " / ".join("%.0f" % b for b in bands),
            "ok (no band 5 % below the one before)" if not falling else "MISSED (falls at %s)" % ", ".join(
                "%d-%d" % BANDS[i] for i in falling)))
    lines.append("")
    # What a booster costs in minutes of play, against a level's two-star reward.
    rate = {}
    for k in skills:
        att = [a for lines_ in (l for (kk, _), l in runs.items() if kk == k) for a in lines_]
        mins = sum(minutes(a) for a in att)
        rate[k] = sum(a["coins"] for a in att) / mins if mins else float("nan")
    two_star = {lv: rewards[lv][0][1] for lv in range(1, LAST_LEVEL) if rewards[lv][0]}
    lines.append("| booster | price | unlocks at | minutes of play to earn it (%s) | smallest two-star reward from its level | ok |" %
                 ", ".join("skill %g" % k for k in skills))
    lines.append("|---|---|---|---|---|---|")
    for name, (price, unlock) in prices.items():
        unlock = unlock or 1
        smallest = min((v for lv, v in two_star.items() if lv >= unlock), default=0)
        lines.append("| %s | %s | %s | %s | %d | %s |" % (
            name, price, unlock, " / ".join("%.1f" % (price / rate[k]) if rate[k] else "-" for k in skills), smallest,
            "ok" if price <= smallest else "MISSED"))
    lines.append("")
    skins = skin_prices()
    if 0.5 in skills:
        shop = shop_opening_attempt(runs, 0.5)
        free = affordability(runs, 0.5, skins)
        bought = affordability(bought_runs, 0.5, skins) if bought_runs else {}
        lines.append("Skins at skill 0.5: the attempt at which the wallet first holds the price (median over the "
                     "playthroughs; the shop opens after attempt %s, when level 10 is completed):" % ("%g" % shop))
        lines.append("")
        lines.append("| skin | price | boosters free | buying boosters (all) |")
        lines.append("|---|---|---|---|")
        for skin, price in skins.items():
            lines.append("| %s | %d | %s | %s |" % (skin, price, "-" if free.get(skin) is None else "%g" % free[skin],
                                                   "-" if bought.get(skin) is None else "%g" % bought[skin]))
        cheapest = next(iter(skins), None)
        if cheapest:
            # Within three levels of the shop opening: about three completed attempts later.
            first = free.get(cheapest)
            ok = first is not None and first <= shop + 3
            lines.append("")
            lines.append("- the first paid skin (%s, %d) affordable within three levels of the shop opening: %s" % (
                cheapest, skins[cheapest], "ok" if ok else "MISSED"))
    return lines


# ---------------------------------------------------------------------------------------- table

def table(runs, skills, attempts, seeds, boosters, bought_runs):
    lines = ["# Playthroughs", "",
             "Made by `python3 tools/calibrate/playthroughs.py --seeds %d --attempts %d --skills %s%s --table "
             "tools/calibrate/playthroughs.md`: for each skill, %d playthroughs (seeds 1-%d), each a first launch "
             "that plays %d attempts in a row from level 1, coins and boosters carried, losses retried; boosters "
             "as the bot uses them by default%s." % (
                 seeds, attempts, ",".join("%g" % k for k in skills), " --boosters " + boosters if boosters else "",
                 seeds, seeds, attempts, "" if not boosters else " (" + boosters + ")"),
             "Shares of time left are medians over completed attempts; star shares are of completions; coins are the "
             "median paid per completion.", ""]
    lines.append("## Curve and stars")
    lines.append("")
    for name, ok, detail in checks(runs, skills):
        lines.append("- %s: %s (%s)" % (name, "ok" if ok else "MISSED", detail))
    lines.append("")
    lines.append("## Levels")
    lines.append("")
    head = "| level | limit (s) |" + "".join(" %g: attempts | %g: completed | %g: time left | %g: 1/2/3 stars | %g: coins |" % (
        k, k, k, k, k) for k in skills)
    lines += [head, "|---|---|" + "---|---|---|---|---|" * len(skills)]
    rewards = level_rewards()
    for lv in range(1, LAST_LEVEL + 1):
        row = "| %d%s | %s |" % (lv, " (bonus)" if lv == BONUS_LEVEL else "", rewards[lv][1])
        for k in skills:
            att = by_level(runs, k).get(lv, [])
            if not att:
                row += " 0 | - | - | - | - |"
                continue
            r = level_row(att)
            row += " %d | %s | %s | %s | %s |" % (r["attempts"], pct(r["completed"]), pct(r["left"]) if lv != BONUS_LEVEL else "-",
                                                  "/".join(pct(s) for s in r["stars"]) if lv != BONUS_LEVEL else "-",
                                                  "%.0f" % r["coins"] if not math.isnan(r["coins"]) else "-")
        lines.append(row)
    lines.append("")
    lines += economy(runs, skills, bought_runs)
    return "\n".join(lines) + "\n"


# -------------------------------------------------------------------------------------- measure

def propose(runs, skills):
    """Countdowns from lifted runs: the seconds each skill used, and the limit the curve asks for.

    In the order the curve puts first: no wall at skill 0.3 (levels complete in well over 25 % of
    its attempts), the first loss at skill 0.5 after level 4 and completion at skill 0.5 in the
    55-90 % band from level 8 on (aiming at three in four), then the stars. The stars cannot follow
    on the bot's skills: three stars take a third of the countdown, and skill 1 needs far more than
    a third of what skill 0.5 needs (the table's note says how much each level would want)."""
    used = {k: {} for k in skills}
    for k in skills:
        for lv, att in by_level(runs, k).items():
            used[k][lv] = [LIFTED_SECONDS - a["timeLeft"] for a in att if a["result"] == "completed"]
    out, notes = {}, {}
    for lv in range(1, BONUS_LEVEL):
        s1, s5, s3 = used.get(1.0, {}).get(lv, []), used.get(0.5, {}).get(lv, []), used.get(0.3, {}).get(lv, [])
        if not s5:
            continue
        if lv < 5:  # the first levels are not lost at skill 0.5, and hardly at 0.3
            limit = max(1.5 * max(s5), quantile(s3, 0.95) if s3 else 0.0)
        elif lv < 8:  # a first loss may come, rarely
            limit = max(quantile(s5, 0.92), quantile(s3, 0.6) if s3 else 0.0)
        else:
            limit = max(quantile(s5, 0.75), quantile(s3, 0.4) if s3 else 0.0)
        conflict = []
        if s1 and limit < 3.0 * median(s1):
            conflict.append("skill-1 three stars want %.0f s" % (3.0 * median(s1)))
        if lv >= 6 and limit < 3.0 * quantile(s5, 0.1):
            conflict.append("skill-0.5 three stars want %.0f s" % (3.0 * quantile(s5, 0.1)))
        out[lv] = int(max(MIN_LIMIT, min(MAX_LIMIT, math.ceil(limit))))
        notes[lv] = "; ".join(conflict)
    return out, notes, used


def tune(runs, limits):
    """One step of tuning from a playthrough run: each level's countdown moves toward the band the
    curve asks for, by how far its completion shares are from it. Returns {level: (new, why)}.

    Skill 0.3 leads from level 8 on: with the bot's skills, a countdown that holds skill 0.5 under
    90 % puts skill 0.3 under 25 % (the table's checks show it), and no wall comes first. So the
    countdown keeps skill 0.3 between a third and a half of its attempts there; before level 8 it
    keeps skill 0.5 from losing (levels 1-4) or from losing more than now and then (5-7)."""
    out = {}
    for lv in range(1, BONUS_LEVEL):
        t = limits.get(lv)
        r5, r3 = by_level(runs, 0.5).get(lv, []), by_level(runs, 0.3).get(lv, [])
        if not t or not r5:
            continue
        c5 = level_row(r5)["completed"]
        c3 = level_row(r3)["completed"] if r3 else 1.0
        factor, why = 1.0, "in band"
        if lv < 8:
            lo5, lo3 = (0.99, 0.85) if lv < 5 else (0.90, 0.60)
            if c3 < lo3:
                factor, why = 1.0 + min(0.25, 0.5 * (lo3 - c3) + 0.05), "skill 0.3 %s" % pct(c3)
            elif c5 < lo5:
                factor, why = 1.0 + min(0.2, 0.5 * (lo5 - c5) + 0.04), "skill 0.5 %s" % pct(c5)
        else:
            if c3 < 0.32:
                factor, why = 1.0 + min(0.2, 0.6 * (0.32 - c3) + 0.04), "skill 0.3 %s" % pct(c3)
            elif c3 > 0.50 and c5 > 0.85:
                factor, why = 1.0 - min(0.12, 0.3 * (c3 - 0.50) + 0.03), "skill 0.3 %s, 0.5 %s" % (pct(c3), pct(c5))
        new = int(max(MIN_LIMIT, min(MAX_LIMIT, round(t * factor))))
        if factor > 1.0 and new == t:
            new = t + 1
        if factor < 1.0 and new == t and t > MIN_LIMIT:
            new = t - 1
        out[lv] = (new, why)
    return out


def propose_rewards(runs):
    """Coin rewards by band, so that skill 0.5's coins per minute never fall from band to band.

    A band's three-star reward is the rate so far times the minutes skill 0.5 spends per
    completion there (losses included), over the share of the three-star reward its completions
    are paid (their stars); never less than the band before. Two and one stars pay two thirds and
    a third of it, as on every level. Returns {level: [one, two, three]}."""
    rows = by_level(runs, 0.5)
    rate, last, out = None, 0, {}
    for a, b in BANDS:
        att = [x for lv in range(a, b + 1) for x in rows.get(lv, [])]
        done = [x for x in att if x["result"] == "completed"]
        if not done:
            continue
        per_completion = sum(minutes(x) for x in att) / len(done)
        paid_share = statistics.mean(x["stars"] / 3.0 for x in done)
        need = per_completion / paid_share
        if rate is None:
            three = FIRST_REWARD
            rate = three / need
        else:
            three = max(last, int(5 * math.ceil(rate * need / 5.0)))
            rate = max(rate, three / need)
        last = three
        for lv in range(a, b + 1):
            out[lv] = [int(round(three / 3.0)), int(round(2 * three / 3.0)), three]
    return out


def measure_table(proposed, notes, used, skills):
    lines = ["| level | proposed (s) | " + " | ".join("skill %g: median s (10-90 %%)" % k for k in skills) + " | note |",
             "|---|---|" + "---|" * len(skills) + "---|"]
    for lv in sorted(proposed):
        cells = []
        for k in skills:
            xs = used.get(k, {}).get(lv, [])
            cells.append("%.1f (%.1f-%.1f)" % (median(xs), quantile(xs, 0.1), quantile(xs, 0.9)) if xs else "-")
        lines.append("| %d | %d | %s | %s |" % (lv, proposed[lv], " | ".join(cells), notes.get(lv, "")))
    return "\n".join(lines)


def write_times(limits):
    current = {}
    if os.path.exists(TIMES):
        with open(TIMES) as f:
            current = {int(k): v for k, v in json.load(f).items()}
    current.update(limits)
    with open(TIMES, "w") as f:
        json.dump({str(k): current[k] for k in sorted(current)}, f, indent=1)
        f.write("\n")
    print("wrote %s; now run python3 tools/content/regenerate.py levels" % os.path.relpath(TIMES, ROOT))


def load(path):
    runs = {}
    with open(path) as f:
        for line in f:
            x = json.loads(line)
            group = runs.setdefault("bought", {}) if x.get("run") == "bought" else runs
            group.setdefault((x["skill"], x["seed"]), []).append(x)
    return runs


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--slurp", default=os.path.join(ROOT, "build", "release", "slurp"))
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--attempts", type=int, default=60)
    ap.add_argument("--skills", default="1,0.5,0.3")
    ap.add_argument("--boosters", default="", help="the bot's booster policy (default: its own default)")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--table", default="")
    ap.add_argument("--measure", action="store_true")
    ap.add_argument("--apply", action="store_true")
    ap.add_argument("--tune", action="store_true", help="after a playthrough run, move each countdown toward the curve")
    ap.add_argument("--rewards", action="store_true", help="after a playthrough run, propose the levels' coin rewards")
    ap.add_argument("--no-bought", action="store_true", help="leave out the skill-0.5 run that buys boosters")
    ap.add_argument("--dump", default="", help="also write every attempt line here (JSON lines)")
    ap.add_argument("--load", default="", help="read the attempt lines of an earlier --dump instead of playing")
    a = ap.parse_args()
    if not os.access(a.slurp, os.X_OK):
        sys.exit("no game at %s: build it first (or pass --slurp)" % a.slurp)
    skills = [float(x) for x in a.skills.split(",")]
    seeds = list(range(1, a.seeds + 1))
    bought = None
    if a.load:
        runs = load(a.load)
        if "bought" in {k for k in runs if isinstance(k, str)}:
            bought = runs.pop("bought")
    else:
        folder, assets = scratch_assets(a.measure)
        try:
            runs = play_all(a.slurp, assets, seeds, skills, a.attempts, a.boosters, a.jobs)
            if not a.measure and not a.no_bought and 0.5 in skills and a.boosters != "all":
                bought = play_all(a.slurp, assets, seeds, [0.5], a.attempts, "all", a.jobs)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    if a.dump:
        with open(a.dump, "w") as f:
            for tag, group in (("", runs), ("bought", bought or {})):
                for (k, s), lines in sorted(group.items()):
                    for x in lines:
                        f.write(json.dumps(dict(x, skill=k, seed=s, run=tag)) + "\n")
    if a.measure:
        proposed, notes, used = propose(runs, skills)
        print(measure_table(proposed, notes, used, skills))
        if a.apply:
            write_times(proposed)
        return
    if a.rewards:
        proposed = propose_rewards(runs)
        for lv, r in sorted(proposed.items()):
            print("level %2d: %s" % (lv, "/".join(map(str, r))))
        if a.apply:
            with open(REWARDS, "w") as f:
                json.dump({str(k): proposed[k] for k in sorted(proposed)}, f, indent=1)
                f.write("\n")
            print("wrote %s; now run python3 tools/content/regenerate.py levels" % os.path.relpath(REWARDS, ROOT))
        return
    if a.tune:
        limits = {lv: t for lv, (_, t) in level_rewards().items()}
        moves = tune(runs, limits)
        for lv, (new, why) in sorted(moves.items()):
            print("level %2d: %3d -> %3d s (%s)" % (lv, limits[lv], new, why))
        if a.apply:
            write_times({lv: new for lv, (new, _) in moves.items()})
        return
    text = table(runs, skills, a.attempts, a.seeds, a.boosters, bought)
    print(text)
    if a.table:
        with open(a.table, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
