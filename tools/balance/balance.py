#!/usr/bin/env python3
"""Balance table: plays every level with the game's own autopilot, headless, for a ladder of
garage loadouts, and checks that the levels and the garage fit together.

For each level it finds what the level asks: the cheapest step of the buying plan (the
order in which a player fills the garage: upgrades, then the next car, ...) with which the
autopilot reaches the goal in most of a few attempts (--asks-tries, each with its own seed). Beside it runs a career: a player who starts with nothing,
plays the levels in order, banks each run's coins and kills (no adverts) and, before each
level, buys as far along the plan as the money goes. Rules that must hold:

  1. "Level1.1" is finished by car0 with no upgrades.
  2. Every level is finished by the career's loadout, which only the money of the levels
     before it paid for.
  3. Beyond the first handful of levels (--handful, default 5), car0 with no upgrades
     does not finish.
  4. The last car, fully upgraded, finishes "Level1.45".

It writes docs/balance/balance.md (the table) and docs/balance/balance.png (the plot) and
exits with 1 when a rule breaks (2 on a usage or build problem).

    python3 tools/balance/balance.py                       # build-balance/dravolt, all levels
    python3 tools/balance/balance.py --game build/dravolt --jobs 4
    python3 tools/balance/balance.py --levels 1-10 --out /tmp/bal   # a part, elsewhere
"""
import argparse
import concurrent.futures as cf
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import pngplot  # noqa: E402

ITEMS = ["Engine", "Wheels", "Suspension", "Turbo", "Tank", "soward", "Weapons"]
LEVELS = 45

# The order in which a player fills the garage. Each entry is one purchase: ("car", i) buys
# car i and drives it from then on; (item, level) buys that level of the item for the car
# being driven. A careful player buys fuel and grip first, then boost, then toughness. (The
# engine levels set a fixed motor speed, below the template speed of the later cars.)
PLAN = [
    ("Tank", 1), ("Wheels", 1), ("Engine", 1), ("Tank", 2), ("Turbo", 1),
    ("car", 1),
    ("Tank", 1), ("Wheels", 1), ("Tank", 2), ("Turbo", 1), ("Suspension", 1), ("Wheels", 2),
    ("Tank", 3), ("Turbo", 2), ("Engine", 1),
    ("car", 2),
    ("Tank", 1), ("Wheels", 1), ("Tank", 2), ("Turbo", 1), ("Suspension", 1), ("Wheels", 2),
    ("Tank", 3), ("Turbo", 2), ("Suspension", 2), ("Wheels", 3), ("soward", 1), ("Weapons", 1),
    ("Turbo", 3), ("Suspension", 3), ("soward", 2), ("Weapons", 2), ("soward", 3), ("Weapons", 3),
]


ASSETS = os.path.join(ROOT, "assets")


def economy():
    """The game's economy file (assets/economy.json): the car prices the garage's buy buttons
    show and what the upgrade shop charges for levels 1, 2 and 3 of any item."""
    path = os.path.join(ASSETS, "economy.json")
    try:
        with open(path) as f:
            e = json.load(f)
        cars = [int(p) for p in e["carPrices"]]
        upgrades = [int(p) for p in e["upgradePrices"]]
    except (OSError, ValueError, KeyError, TypeError) as err:
        raise SystemExit(f"balance: cannot read the prices in {path}: {err}")
    if len(upgrades) != 3:
        raise SystemExit(f"balance: {path}: upgradePrices must list levels 1, 2 and 3")
    return cars, upgrades


def car_count():
    return len([n for n in os.listdir(os.path.join(ASSETS, "cars")) if re.fullmatch(r"car\d+\.json", n)])


class Loadout:
    """A car and its seven upgrade levels, with what it cost a player to get there."""

    def __init__(self, car=0, levels=None, cost=0, label="stock car0"):
        self.car = car
        self.levels = dict(levels or {})
        self.cost = cost
        self.label = label

    def key(self):
        return (self.car, tuple(self.levels.get(i, 0) for i in ITEMS))

    def short(self):
        ups = "".join(str(self.levels.get(i, 0)) for i in ITEMS)
        return f"car{self.car} {ups}"


def plan_steps(prices, upgrade_prices):
    """Loadouts after 0, 1, 2, ... purchases of PLAN, each with its total cost."""
    out = [Loadout()]
    car, levels, cost = 0, {}, 0
    for what, n in PLAN:
        if what == "car":
            car, levels = n, {}
            cost += prices[n]
            label = f"buy car{n}"
        else:
            if levels.get(what, 0) != n - 1:
                raise SystemExit(f"balance: plan buys {what} {n} before {what} {n - 1}")
            levels[what] = n
            cost += upgrade_prices[n - 1]
            label = f"car{car} {what} {n}"
        out.append(Loadout(car, levels, cost, label))
    return out


def full_last_car(prices, upgrade_prices):
    last = car_count() - 1
    cost = sum(prices[1:last + 1]) + 7 * sum(upgrade_prices)
    return Loadout(last, {i: 3 for i in ITEMS}, cost, f"car{last} fully upgraded")


def level_goal(n):
    with open(os.path.join(ASSETS, "levels", f"Level1.{n}.json")) as f:
        return float(json.load(f)["goal"])


class Runner:
    def __init__(self, game, seconds, seed):
        self.game = game
        self.seconds = seconds
        self.seed = seed
        self.cache = {}

    def _save(self, data_dir, key, kind, value):
        try:
            subprocess.run([self.game, "save", "set", key, kind, str(value), "--data-dir", data_dir],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        except (OSError, subprocess.CalledProcessError) as e:
            raise RuntimeError(f"cannot set {key} in a fresh save file: {e}") from e

    def run(self, n, lo, attempt=0):
        """Plays level n with loadout lo; returns {finished, time, kills, money, why, reached}.
        Another attempt is the same run with the next random seed (zombies drop differently)."""
        ck = (n, lo.key(), attempt)
        if ck in self.cache:
            return self.cache[ck]
        d = tempfile.mkdtemp(prefix="dravolt-balance-")
        try:
            car = f"car{lo.car}"
            self._save(d, "carname", "string", car)
            self._save(d, car, "int", 1)
            for item, v in lo.levels.items():
                if v:
                    self._save(d, f"{car}/{item}", "int", v)
            report = os.path.join(d, "report.json")
            cmd = [self.game, "--headless", "--autopilot", "--scene", f"Level1.{n}", "--seconds", str(self.seconds),
                   "--until", "level_finished+0.5", "--data-dir", d, "--report", report, "--seed", str(self.seed + attempt),
                   "--assets", ASSETS]
            try:
                p = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            except OSError as e:
                raise RuntimeError(f"cannot run the game: {e}") from e
            if p.returncode != 0 or not os.path.exists(report):
                raise RuntimeError(f"Level1.{n} with {lo.short()}: the game exited with {p.returncode}: "
                                   f"{p.stderr.strip()[-400:]}")
            with open(report) as f:
                r = json.load(f)
        finally:
            shutil.rmtree(d, ignore_errors=True)
        res = judge(r, n)
        self.cache[ck] = res
        return res


def judge(report, n):
    """Reads a run's report: the first of finish, failure menu or restart decides it."""
    res = {"finished": False, "time": None, "kills": 0, "money": 0, "why": "time up", "reached": 0.0}
    loads = 0
    for e in report.get("events", []):
        t = e.get("type")
        if t == "scene_load" and e.get("name") == f"Level1.{n}":
            loads += 1
            if loads > 1:
                res["why"] = "fell into a pit"
                break
        elif t == "menu":
            res["why"] = {"dead": "flipped", "toslow": "too slow", "feul": "out of fuel"}.get(e.get("role"), e.get("role"))
            break
        elif t == "level_finished":
            res.update(finished=True, time=e.get("time"), kills=e.get("kills", 0), money=e.get("money", 0), why="")
            break
    car = report.get("car") or {}
    goal = level_goal(n)
    res["reached"] = 1.0 if res["finished"] else max(0.0, min(1.0, float(car.get("x", 0)) / goal))
    return res


def parse_levels(text):
    out = set()
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.update(range(int(a), int(b) + 1))
        else:
            out.add(int(part))
    bad = [n for n in out if not 1 <= n <= LEVELS]
    if bad:
        raise SystemExit(f"balance: no level {bad[0]} (levels are 1 to {LEVELS})")
    return sorted(out)


def theme_of(n):
    with open(os.path.join(ASSETS, "levels", f"Level1.{n}.json")) as f:
        return json.load(f).get("theme", "")


def page_of(n):
    """The map page a level sits on: days 1-14, 15-29, 30-45."""
    return 1 if n <= 14 else 2 if n <= 29 else 3


def finishes(runner, n, lo, tries):
    """Whether the autopilot finishes level n with lo in most of `tries` attempts (each with its
    own seed), stopping as soon as the outcome is settled. One lucky run does not make a level
    easy, nor one unlucky flip a loadout too weak."""
    need = tries // 2 + 1
    won = lost = 0
    for a in range(tries):
        if runner.run(n, lo, a)["finished"]:
            won += 1
        else:
            lost += 1
        if won >= need:
            return True
        if lost > tries - need:
            return False
    return False


def find_asks(runner, n, steps, tries):
    """Index of the cheapest step of the plan with which level n is mostly finished, or None."""
    for i, lo in enumerate(steps):
        if finishes(runner, n, lo, tries):
            return i
    return None


def owned_loadouts(steps, idx):
    """What the garage holds after plan step idx: each owned car as last upgraded, the car
    being driven first, the others from the newest back."""
    seen, out = set(), []
    for i in range(idx, -1, -1):
        if steps[i].car not in seen:
            seen.add(steps[i].car)
            out.append(steps[i])
    return out


def attempts(runner, n, lo, tries):
    """Plays level n up to `tries` times, as a player who retries; the first finish counts."""
    for a in range(tries):
        res = dict(runner.run(n, lo, a), tries=a + 1)
        if res["finished"]:
            break
    return res


def career(runner, levels, steps, tries):
    """A player from nothing: buys along the plan before each level, banks each run's money.
    A level that the newest car fails is tried again (up to `tries` times per car) and then
    with the other cars the player owns, as they stand."""
    rows, money, idx = {}, 0, 0
    for n in range(1, max(levels) + 1):
        while idx + 1 < len(steps) and steps[idx + 1].cost - steps[idx].cost <= money:
            money -= steps[idx + 1].cost - steps[idx].cost
            idx += 1
        for lo in owned_loadouts(steps, idx):
            res = attempts(runner, n, lo, tries)
            if res["finished"]:
                break
        else:
            lo = steps[idx]
            res = attempts(runner, n, lo, tries)
        rows[n] = {"step": idx, "loadout": lo, "result": res, "banked_before": money + steps[idx].cost,
                   "wallet_before": money}
        if res["finished"]:
            money += res["money"]
    return rows


def cell(res):
    if res["finished"]:
        again = f" (try {res['tries']})" if res.get("tries", 1) > 1 else ""
        return f"{res['time']} s, {res['kills']} kills, {res['money']}${again}"
    return f"**no** ({res['why']} at {round(100 * res['reached'])} %)"


def write_table(path, levels, stock, asks, steps, car_rows, last, last_res, prices, upgrade_prices, rules, tries,
                asks_tries):
    L = []
    L.append("# Balance table\n")
    L.append("Written by `tools/balance/balance.py` from headless autopilot runs of the real game; "
             "see [README.md](README.md). Do not edit by hand.\n")
    L.append("Car prices: " + ", ".join(f"car{i} {p}$" for i, p in enumerate(prices[:car_count()])) +
             f"; upgrades {'/'.join(map(str, upgrade_prices))}$ per level of an item. "
             "Loadouts are written `carN EWSTKsG`: the levels of Engine, Wheels, Suspension, Turbo, "
             "Tank, soward, Weapons.\n")
    L.append("## Rules\n")
    for ok, text in rules:
        L.append(f"- {'holds' if ok else '**BROKEN**'}: {text}")
    L.append("")
    L.append("## Levels\n")
    L.append("*Asks* is the cheapest step of the buying plan (its total garage value) with which the "
             f"autopilot finishes the level in most of {asks_tries} attempts. *Career* is a player who banks every run "
             "(coins and kills, no adverts) and buys along the plan before each level: what the garage is "
             "worth by then, the loadout driven and the run (a failed level is tried again, up to "
             f"{tries} times per car, then with the other cars owned; a retry is marked).\n")
    L.append("| Level | Page | Theme | Goal | car0, no upgrades | Asks | Career garage value | Career loadout | Career run |")
    L.append("|---|---|---|---|---|---|---|---|---|")
    for n in levels:
        a = asks.get(n)
        ask = f"{steps[a].cost}$ ({steps[a].label})" if a is not None else "**not finished by any step**"
        cr = car_rows[n]
        L.append(f"| {n} | {page_of(n)} | {theme_of(n)} | {level_goal(n):.0f} | {cell(stock[n])} | {ask} | "
                 f"{cr['banked_before']}$ | {cr['loadout'].short()} | {cell(cr['result'])} |")
    L.append("")
    if last_res is not None:
        L.append(f"Level 45 with {last.label} ({last.short()}): {cell(last_res)}.\n")
    L.append("## Buying plan\n")
    L.append("| Step | Purchase | Loadout | Garage value |")
    L.append("|---|---|---|---|")
    for i, lo in enumerate(steps):
        L.append(f"| {i} | {lo.label if i else '(start)'} | {lo.short()} | {lo.cost}$ |")
    with open(path, "w") as f:
        f.write("\n".join(L) + "\n")


def write_plot(path, levels, asks, steps, car_rows):
    xs = list(levels)
    ask = [steps[asks[n]].cost if asks.get(n) is not None else None for n in xs]
    value = [car_rows[n]["banked_before"] for n in xs]
    driven = [car_rows[n]["loadout"].cost for n in xs]
    bands = [(1, 14, (246, 240, 226)), (15, 29, (250, 234, 214)), (30, 45, (228, 236, 228))]
    bands = [(max(a, min(xs)), min(b, max(xs)), c) for a, b, c in bands if a <= max(xs) and b >= min(xs)]
    pngplot.chart(path, "What each level asks", xs,
                  [("money banked before", (40, 110, 200), value, "line"),
                   ("career loadout", (60, 160, 80), driven, "line"),
                   ("asks", (210, 60, 40), ask, "line")],
                  "level (map pages shaded)", "garage value $", bands)


def main():
    global ASSETS
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build-balance", "dravolt"), help="the dravolt program")
    ap.add_argument("--jobs", type=int, default=4, help="games run at once (default 4)")
    ap.add_argument("--levels", default=f"1-{LEVELS}", help="levels to play, e.g. 1-14 or 3,7 (default all)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"), help="folder for the table and plot")
    ap.add_argument("--seconds", type=float, default=300, help="longest run, seconds of game time")
    ap.add_argument("--seed", type=int, default=1, help="seed of the game's random generator")
    ap.add_argument("--tries", type=int, default=3, help="attempts a player makes at a level with one car (default 3)")
    ap.add_argument("--asks-tries", type=int, default=3,
                    help="attempts per plan step when finding what a level asks; most must finish (default 3)")
    ap.add_argument("--handful", type=int, default=5, help="last level car0 with no upgrades may finish")
    ap.add_argument("--assets", default=ASSETS, help="the game's assets folder (default: the repo's assets)")
    args = ap.parse_args()
    ASSETS = os.path.abspath(args.assets)
    if not os.access(args.game, os.X_OK):
        print(f"balance: no game program at {args.game}; build it first (see docs/balance/README.md)", file=sys.stderr)
        return 2
    levels = parse_levels(args.levels)
    prices, upgrade_prices = economy()
    if len(prices) < car_count():
        print(f"balance: {car_count()} cars but only {len(prices)} prices", file=sys.stderr)
        return 2
    steps = plan_steps(prices, upgrade_prices)
    runner = Runner(args.game, args.seconds, args.seed)
    stock = {}
    asks = {}
    try:
        with cf.ThreadPoolExecutor(args.jobs) as ex:
            fs = {n: ex.submit(runner.run, n, steps[0]) for n in levels}
            stock = {n: f.result() for n, f in fs.items()}
            fa = {n: ex.submit(find_asks, runner, n, steps, args.asks_tries) for n in levels}
            asks = {n: f.result() for n, f in fa.items()}
            last = full_last_car(prices, upgrade_prices)
            last_res = attempts(runner, LEVELS, last, args.tries) if LEVELS in levels else None
        car_rows = career(runner, levels, steps, args.tries)
    except RuntimeError as e:
        print(f"balance: {e}", file=sys.stderr)
        return 2

    rules = []
    if 1 in levels:
        rules.append((stock[1]["finished"], '"Level1.1" is finished by car0 with no upgrades'))
    failed = [n for n in levels if not car_rows[n]["result"]["finished"]]
    rules.append((not failed, "every level is finished with a loadout bought from the money of the levels before it"
                  + (f" (not levels {', '.join(map(str, failed))})" if failed else "")))
    easy = [n for n in levels if n > args.handful and stock[n]["finished"]]
    rules.append((not easy, f"car0 with no upgrades finishes nothing beyond level {args.handful}"
                  + (f" (it finishes levels {', '.join(map(str, easy))})" if easy else "")))
    if last_res is not None:
        rules.append((last_res["finished"], f'{last.label} finishes "Level1.45"'))

    os.makedirs(args.out, exist_ok=True)
    write_table(os.path.join(args.out, "balance.md"), levels, stock, asks, steps, car_rows, last, last_res, prices,
                upgrade_prices, rules, args.tries, args.asks_tries)
    write_plot(os.path.join(args.out, "balance.png"), levels, asks, steps, car_rows)
    for ok, text in rules:
        print(f"{'ok    ' if ok else 'BROKEN'} {text}")
    print(f"wrote {os.path.join(args.out, 'balance.md')} and balance.png")
    return 0 if all(ok for ok, _ in rules) else 1


if __name__ == "__main__":
    sys.exit(main())
