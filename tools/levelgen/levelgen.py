#!/usr/bin/env python3
"""Writes the 45 level files assets/levels/Level1.N.json.

Each level is a seeded terrain recipe plus the things placed along it; the game grows the
ground from the recipe (see docs/levels.md). Each level's goal stands where the garage step
its stretch of levels asks for is needed (GOALS); hills and steepness rise in stretches of
five levels, each starting with a breather; from level 12 on there are pits, each right after
a jump's lip. The three map pages have their own ground: rolling dusk hills, long desert
dunes, and steep forest and city ground.

Each level also gets its pars, the marks of its second and third star: a time to finish
within ("parTime", whole seconds) and a number of kills to reach ("parKills"). They come from
the built-in driver's runs with a fully upgraded first car (autopilot_runs.json, measured
with the game itself): the time par leaves a player 15 % over the driver's time, the kill
par asks for 80 % of its kills.

    python3 tools/levelgen/levelgen.py            # writes into assets/levels
    python3 tools/levelgen/levelgen.py --out DIR  # somewhere else
    python3 tools/levelgen/levelgen.py --check    # fails when the files differ from a fresh run
"""
import argparse
import json
import os
import random
import re
import sys

THEMES = ["dusk_hills", "desert", "ruined_city", "dark_forest"]

HERE = os.path.dirname(os.path.abspath(__file__))
PAR_TIME_ALLOWANCE = 1.15
PAR_KILL_SHARE = 0.8


def load_pars():
    """Level number -> (parTime, parKills), from the driver's runs; a level it did not finish
    takes the pars on the line between its nearest finished neighbours."""
    import math
    with open(os.path.join(HERE, "autopilot_runs.json")) as f:
        runs = {int(k): v for k, v in json.load(f)["levels"].items()}
    done = sorted(n for n, v in runs.items() if v)
    pars = {}
    for n in range(1, 46):
        if runs.get(n):
            t, k = runs[n]["time"], runs[n]["kills"]
        else:
            lo = max((m for m in done if m < n), default=None)
            hi = min((m for m in done if m > n), default=None)
            lo, hi = lo or hi, hi or lo
            w = 0 if hi == lo else (n - lo) / (hi - lo)
            t = runs[lo]["time"] + w * (runs[hi]["time"] - runs[lo]["time"])
            k = runs[lo]["kills"] + w * (runs[hi]["kills"] - runs[lo]["kills"])
        pars[n] = (math.ceil(t * PAR_TIME_ALLOWANCE), max(1, math.floor(k * PAR_KILL_SHARE)))
    return pars


PARS = load_pars()


def page_of(n):
    """The map page of a level: days 1-14, 15-29, 30-45."""
    return 1 if n <= 14 else 2 if n <= 29 else 3


def theme_of(n):
    # Page one rolls through dusk hills, page two crosses the desert dunes, page three goes
    # through the dark forest into the ruined city for the last stretch.
    if n <= 14:
        return "dusk_hills"
    if n <= 29:
        return "desert"
    return "dark_forest" if n <= 37 else "ruined_city"


def difficulty(n):
    """0 at level 1 .. 1 at level 45, in stretches of five levels: each stretch starts a little
    below where the last one ended (a breather) and climbs from there."""
    stretch, pos = divmod(n - 1, 5)
    return min(1.0, 0.1 * stretch + 0.05 * pos)


# How each page shapes its ground: hill height and steepness factors, jumps and pits.
PAGE_STYLE = {
    1: {"hills": 1.5, "steep": 0.7, "jumps": lambda n: 0 if n < 4 else 1 + (n - 4) // 5, "pits": lambda n: 1 if n >= 12 else 0},
    2: {"hills": 1.35, "steep": 0.55, "jumps": lambda n: 2 + (n - 15) // 5, "pits": lambda n: 1 + (n - 15) // 7},
    3: {"hills": 0.85, "steep": 0.6, "jumps": lambda n: 2 + (n - 30) // 6, "pits": lambda n: 1 + (n - 30) // 6},
}


# Where each level's finish gate stands, levels 6 to 45, in stretches that each need one
# more step of the garage (see docs/balance): the first car's turbo, its first tank, its
# second turbo and first engine; the second car with the second tank, then its turbo and
# engine levels; the last car with the largest tank, then its turbo and engine levels. Within a stretch the gate
# moves a little further each level, between what the step before reaches and what the step
# reaches, with room for the zombies that slow a run down.
GOALS = {
    6: 425, 7: 432,                      # car0 Turbo 1
    8: 560, 9: 640,                      # car0 Tank 1
    10: 752, 11: 766, 12: 830,           # car0 Turbo 2
    13: 880,                             # car0 Engine 1
    14: 940, 15: 990, 16: 1020,          # car1 Tank 2
    17: 1080, 18: 1120, 19: 1160,        # car1 Turbo 1
    20: 1260, 21: 1280, 22: 1300,        # car1 Turbo 2
    23: 1380, 24: 1410, 25: 1440,        # car1 Engine 1
    26: 1540, 27: 1570, 28: 1600,        # car1 Engine 2
    29: 1680, 30: 1710, 31: 1740,        # car1 Engine 3
    32: 1850, 33: 1880, 34: 1910,        # car2 Tank 3 and Turbo 1
    35: 2000, 36: 2020, 37: 2040,        # car2 Turbo 2
    38: 2200, 39: 2240, 40: 2280,        # car2 Turbo 3
    41: 2360, 42: 2380, 43: 2400, 44: 2410, 45: 2420,  # car2 Engine 2 and 3
}
GOAL_RUNOFF = 22
# Ground grown from another seed than 1000 + N: where the first one's hills, just past a pit's
# landing or on the last climb, tipped the driver over or stalled it in one run of two.
TERRAIN_SEEDS = {24: 3024, 29: 14029, 45: 51045}


def level_length(n, d):
    """The first five levels fit the new car's 30 s of fuel; from level 6 on the ground ends a
    little past the level's gate (GOALS)."""
    if n <= 5:
        return round(180 + 18 * (n - 1))
    return GOALS[n] + GOAL_RUNOFF


def level(n):
    rng = random.Random(7919 * n + 13)
    d = difficulty(n)
    page = page_of(n)
    style = PAGE_STYLE[page]
    length = level_length(n, d)
    start_flat = 14
    goal = length - GOAL_RUNOFF
    jumps, pits, things = [], [], []

    # Jumps and pits, spaced out over the middle of the level; every pit opens right after a
    # jump's lip, so a car that takes the jump at speed flies over it.
    n_jumps = min(7, style["jumps"](n))
    n_pits = min(n_jumps, style["pits"](n))
    if n_jumps:
        span = (goal - 40) - (start_flat + 45)
        gap = span / n_jumps
        for i in range(n_jumps):
            x = start_flat + 45 + gap * (i + 0.5) + rng.uniform(-gap * 0.2, gap * 0.2)
            # Low enough that the car is not long in the air: a zombie hit in flight tips the
            # nose down faster than the tilt can bring it back.
            jumps.append({"x": round(x, 1), "height": round(1.0 + 0.3 * d + rng.uniform(0, 0.2), 2),
                          "length": round(rng.uniform(6, 9), 1)})
        # Pits after every other jump from the last one back, then after the ones between.
        order = list(range(n_jumps - 1, -1, -2)) + list(range(n_jumps - 2, -1, -2))
        for i in range(n_pits):
            j = jumps[order[i]]
            width = round(min(3.8, 2.4 + 1.4 * d), 1)
            pits.append({"x": round(j["x"] + 0.5, 1), "width": width, "depth": 8})
            things.append({"kind": "coin", "at": [round(j["x"] + 0.5 + width / 2, 1), 3.2]})
        pits.sort(key=lambda p: p["x"])
        # Only the jumps with a pit after them stay: a ramp with nothing to clear throws a car
        # that takes it at speed, and the landing flips it.
        jumps = [jumps[i] for i in sorted(order[:n_pits])]

    # Nothing to crash into on a ramp or where the car comes down after it.
    def clear_of_features(x):
        for j in jumps:
            if j["x"] - j["length"] - 4 <= x <= j["x"] + 30:
                return False
        return True

    # Coin trails: a few short rows, far apart. Most of a run's money is its kills, which come
    # at about one a second; the coins are a little on top, so that what a level pays grows
    # with its length about as fast as what the next level asks of the garage.
    x = start_flat + 12
    while x < goal - 10:
        if clear_of_features(x):
            for k in range(3):
                things.append({"kind": "coin", "at": [round(x + 1.3 * k, 1), 1.3]})
        x += rng.uniform(500, 700)

    # Barrels and boxes to smash; barrels (which blow up and can throw the car) stay few.
    props = 2 + n // 4
    for i in range(props):
        for _try in range(30):
            px = rng.uniform(start_flat + 25, goal - 15)
            if clear_of_features(px):
                kind = "barrel" if i % 3 == 2 else "box"
                things.append({"kind": kind, "at": [round(px, 1), 0]})
                break
    things.sort(key=lambda t: t["at"][0])

    return {
        "number": n,
        "theme": theme_of(n),
        "terrain": {
            "seed": TERRAIN_SEEDS.get(n, 1000 + n),
            "length": length,
            "hillHeight": round((1.5 + 4.5 * d) * style["hills"], 2),
            "steepness": round(min(0.9, (0.15 + 0.65 * d) * style["steep"]), 3),
            "maxSlope": round(18 + 10 * d, 1),
            "startFlat": start_flat,
            "step": 0.5,
            "jumps": jumps,
            "pits": pits,
        },
        "goal": goal,
        "carspawneheight": 2,
        "spawndistance": 50,
        "cameraSize": 8,
        "pools": {"bullet": 20},
        "parTime": PARS[n][0],
        "parKills": PARS[n][1],
        "things": things,
    }


def dump(data):
    """JSON with every thing and every pair of numbers on one line, for hand editing."""
    text = json.dumps(data, indent=2)
    text = re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2]", text)
    text = re.sub(r"\{\s+(\"kind\": \"\w+\"),\s+(\"at\": \[[^\]]*\])\s+\}", r"{\1, \2}", text)
    text = re.sub(r"\{\s+(\"x\": [\d.]+),\s+(\"\w+\": [\d.]+),\s+(\"\w+\": [\d.]+)\s+\}", r"{\1, \2, \3}", text)
    return text + "\n"


def main():
    here = HERE
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "levels"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    stale = []
    for n in range(1, 46):
        text = dump(level(n))
        path = os.path.join(args.out, f"Level1.{n}.json")
        if args.check:
            try:
                with open(path) as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w") as f:
                f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
