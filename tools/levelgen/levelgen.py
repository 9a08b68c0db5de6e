#!/usr/bin/env python3
"""Writes the 45 level files assets/levels/Level1.N.json.

Each level is a seeded terrain recipe plus the things placed along it; the game grows the
ground from the recipe (see docs/levels.md). Levels get longer, hillier and steeper as N
grows; jumps come from level 4 on, pits (always right after a jump) from level 10 on.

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


def theme_of(n):
    return THEMES[min(3, (n - 1) // 11)]


def level(n):
    rng = random.Random(7919 * n + 13)
    length = round(190 + 12 * (n - 1))
    start_flat = 14
    goal = length - 22
    jumps, pits, things = [], [], []

    # Jumps and pits, spaced out over the middle of the level.
    n_jumps = 0 if n < 4 else min(6, 1 + (n - 4) // 6)
    n_pits = 0 if n < 10 else min(n_jumps, 1 + (n - 10) // 9)
    if n_jumps:
        span = (goal - 40) - (start_flat + 45)
        gap = span / n_jumps
        for i in range(n_jumps):
            x = start_flat + 45 + gap * (i + 0.5) + rng.uniform(-gap * 0.2, gap * 0.2)
            jumps.append({"x": round(x, 1), "height": round(1.5 + 0.03 * n + rng.uniform(0, 0.4), 2),
                          "length": round(rng.uniform(6, 9), 1)})
        for i in range(n_pits):
            j = jumps[len(jumps) - 1 - i * 2] if len(jumps) - 1 - i * 2 >= 0 else jumps[-1]
            width = round(min(4.5, 2.4 + 0.04 * n), 1)
            pits.append({"x": round(j["x"] + 0.5, 1), "width": width, "depth": 8})
            things.append({"kind": "coin", "at": [round(j["x"] + 0.5 + width / 2, 1), 3.2]})

    # Coins in short rows, away from jumps and pits.
    def clear_of_features(x):
        for j in jumps:
            if j["x"] - j["length"] - 2 <= x <= j["x"] + 10:
                return False
        return True

    x = start_flat + 12
    while x < goal - 10:
        if clear_of_features(x):
            for k in range(rng.randint(3, 5)):
                things.append({"kind": "coin", "at": [round(x + 1.3 * k, 1), 1.3]})
        x += rng.uniform(18, 30)

    # Barrels and boxes to smash.
    # Boxes are many; barrels (which blow up and can throw the car) stay few.
    props = n // 3 + 2
    for i in range(props):
        for _try in range(20):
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
            "seed": 1000 + n,
            "length": length,
            "hillHeight": round(1.6 + 0.17 * (n - 1), 2),
            "steepness": round(min(0.9, 0.15 + 0.016 * (n - 1)), 3),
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
    here = os.path.dirname(os.path.abspath(__file__))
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
