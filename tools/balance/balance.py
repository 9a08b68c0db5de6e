#!/usr/bin/python3
"""Balance table: plays every level with the game's own autopilot, headless, on several random
seeds for a ladder of garage loadouts, and checks that the levels and the garage fit together.

For each level it finds what the level asks: the cheapest step of the buying plan (the order in
which a player fills the garage: upgrades, then the next car, ...) with which the autopilot
reaches the goal in at least --asks-need of --asks-seeds seeds. Beside it runs a career: a
player who starts with nothing, plays the levels in order, banks every finished run's coins and
kills (no adverts) and, before each level, buys as far along the plan as the money goes. Every
point of the table is played on at least five seeds and says how many of them finished.

Rules that must hold:

  1. "Level1.1" asks for nothing: car0 with no upgrades finishes it.
  2. Every level is finished by some step of the plan in --asks-need of --asks-seeds seeds.
  3. Every level is finished by the career's loadout, which only the money of the levels before
     it paid for.
  4. Beyond the first handful of levels (--handful), car0 with no upgrades finishes in at most
     one of its seeds.
  5. The last car, fully upgraded, finishes "Level1.45" in every one of --last-seeds seeds.
  6. What a level asks climbs: within no more than six levels the most asked so far rises, and
     each map page asks more on average than the one before it.
  7. The career stays ahead of what a level asks, by at most --ahead times, from the first
     level that asks for anything up to --ahead-until.
  8. Each car after the first is bought by the career no later than the first level that asks
     for it, and at most five levels before it.

It writes docs/balance/balance.md (the table), balance.png (what each level asks against what
the career has) and finish.png (how many seeds finished, level by level), and exits with 1 when
a rule breaks (2 on a usage or build problem).

    tools/balance/balance.py                               # build-balance/dravolt, all levels
    tools/balance/balance.py --game build/dravolt --jobs 8
    tools/balance/balance.py --levels 1-10 --out ../balance-try   # a part, elsewhere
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
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

ITEMS = ["Engine", "Wheels", "Suspension", "Turbo", "Tank", "soward", "Weapons"]
LEVELS = 45
# Plan steps after the one being tried whose first seeds are started early when finding what a
# level asks.
LOOK_AHEAD = 3
# The thirds of the game the climb rule compares and the table's "Page" column shows, by level
# (the map's own pages open on days 15 and 30).
PAGES = [(1, 15), (16, 30), (31, 45)]

# The order in which a player fills the garage. Each entry is one purchase: ("car", i) buys
# car i and drives it from then on; (item, level) buys that level of the item for the car
# being driven; (item, level, i) buys it for car i, owned and no longer driven (the car
# driven stays the same). Each stretch of levels asks for one more step of reach, and what a
# player buys on the way between them (wheels, guns, sword) makes each step dearer than the
# one before, about as fast as the levels pay: car0 gets the turbo, its first tank and first
# engine; car1 (cheap, and needed once car0's tank no longer reaches) the second tank and
# every turbo and engine level; car2 the largest tank, then its turbo and engine levels. The
# stiffer suspension, which throws a car that lands off a jump, comes last, with what car1
# and car0 still lack: the garage is full only when everything is bought.
PLAN = [
    ("Wheels", 1), ("Turbo", 1), ("Weapons", 1), ("Tank", 1), ("soward", 1), ("Turbo", 2), ("Engine", 1),
    ("car", 1),
    ("Tank", 1), ("Tank", 2), ("Wheels", 1), ("Weapons", 1), ("soward", 1), ("Turbo", 1), ("Wheels", 2),
    ("Weapons", 2), ("soward", 2), ("Turbo", 2), ("Wheels", 3), ("Weapons", 3), ("Engine", 1), ("soward", 3),
    ("Engine", 2), ("Turbo", 3), ("Engine", 3),
    ("car", 2),
    ("Tank", 1), ("Tank", 2), ("Tank", 3), ("Turbo", 1), ("Wheels", 1), ("Weapons", 1), ("Turbo", 2),
    ("soward", 1), ("Wheels", 2), ("Weapons", 2), ("soward", 2), ("Turbo", 3), ("Wheels", 3), ("Weapons", 3),
    ("Engine", 1), ("Engine", 2), ("soward", 3), ("Engine", 3),
    ("Suspension", 1), ("Suspension", 2), ("Suspension", 3),
    ("Tank", 3, 1), ("Suspension", 1, 1), ("Suspension", 2, 1), ("Suspension", 3, 1),
    ("Tank", 2, 0), ("Tank", 3, 0), ("Turbo", 3, 0), ("Engine", 2, 0), ("Engine", 3, 0), ("Wheels", 2, 0),
    ("Wheels", 3, 0), ("soward", 2, 0), ("soward", 3, 0), ("Weapons", 2, 0), ("Weapons", 3, 0),
    ("Suspension", 1, 0), ("Suspension", 2, 0), ("Suspension", 3, 0),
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
    """Loadouts after 0, 1, 2, ... purchases of PLAN, each with its total cost: the car driven
    and its levels (a purchase for another owned car leaves the loadout as it was)."""
    out = [Loadout()]
    car, garage, cost = 0, {0: {}}, 0
    for entry in PLAN:
        what, n = entry[0], entry[1]
        if what == "car":
            if n in garage:
                raise SystemExit(f"balance: plan buys car{n} twice")
            car = n
            garage[n] = {}
            cost += prices[n]
            label = f"buy car{n}"
        else:
            owner = entry[2] if len(entry) > 2 else car
            if owner not in garage:
                raise SystemExit(f"balance: plan buys {what} {n} for car{owner} before the car")
            levels = garage[owner]
            if levels.get(what, 0) != n - 1:
                raise SystemExit(f"balance: plan buys car{owner} {what} {n} before {what} {n - 1}")
            levels[what] = n
            cost += upgrade_prices[n - 1]
            label = f"car{owner} {what} {n}"
        out.append(Loadout(car, garage[car], cost, label))
    return out


def car_step(steps, k):
    """Index of the plan step that buys car k (None when the plan never buys it)."""
    for i, lo in enumerate(steps):
        if lo.car == k:
            return i
    return None


def full_last_car(prices, upgrade_prices):
    last = car_count() - 1
    cost = sum(prices[1:last + 1]) + 7 * sum(upgrade_prices)
    return Loadout(last, {i: 3 for i in ITEMS}, cost, f"car{last} fully upgraded")


def level_file(n):
    with open(os.path.join(ASSETS, "levels", f"Level1.{n}.json")) as f:
        return json.load(f)


class Progress:
    """Real counts of what the tool has done, shown while it runs: games played and running,
    levels settled, and the time taken."""

    def __init__(self, total_levels):
        self.lock = threading.Lock()
        self.start = time.monotonic()
        self.phase = "starting"
        self.total = total_levels
        self.settled = 0
        self.played = 0
        self.running = 0
        self.tty = sys.stderr.isatty()
        self.last_line = 0.0
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self._tick, daemon=True)

    def elapsed(self):
        s = int(time.monotonic() - self.start)
        return f"{s // 60}m{s % 60:02d}s"

    def line(self):
        with self.lock:
            return (f"[{self.elapsed()}] {self.phase}: {self.settled}/{self.total} levels settled, "
                    f"{self.played} games played, {self.running} running")

    def _tick(self):
        while not self.stop.wait(1.0):
            now = time.monotonic()
            if self.tty:
                print("\r" + self.line() + "   ", end="", file=sys.stderr, flush=True)
            elif now - self.last_line >= 20:
                self.last_line = now
                print(self.line(), file=sys.stderr, flush=True)

    def begin(self, phase, total):
        with self.lock:
            self.phase, self.total, self.settled = phase, total, 0
        if not self.tty:
            print(f"[{self.elapsed()}] {phase} ...", file=sys.stderr, flush=True)

    def level_settled(self):
        with self.lock:
            self.settled += 1

    def game(self, delta_running, played=0):
        with self.lock:
            self.running += delta_running
            self.played += played

    def finish(self):
        self.stop.set()
        if self.tty:
            print("\r" + self.line(), file=sys.stderr, flush=True)


class Runner:
    """Plays single runs of the real game, at most `jobs` at once; each (level, loadout, seed)
    is played once and remembered."""

    def __init__(self, game, seconds, seed, jobs, progress):
        self.game = game
        self.seconds = seconds
        self.seed = seed
        self.progress = progress
        self.games = cf.ThreadPoolExecutor(jobs)
        self.cache = {}
        self.lock = threading.Lock()

    def budget(self, n):
        """Game seconds a run of level n may take: --seconds, or by default the level's goal
        over 10 units a second plus 40 s (the driver finishes at 11 to 16 units a second). A run
        stops at its first failure menu; one that finishes, or falls into a pit and starts
        over, plays on to the end of its budget (the first of finish, menu or restart in its
        report decides it)."""
        if self.seconds:
            return self.seconds
        return round(float(level_file(n)["goal"]) / 10 + 40)

    def _save(self, data_dir, key, kind, value):
        try:
            subprocess.run([self.game, "save", "set", key, kind, str(value), "--data-dir", data_dir],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        except (OSError, subprocess.CalledProcessError) as e:
            raise RuntimeError(f"cannot set {key} in a fresh save file: {e}") from e

    def _play(self, n, lo, seed):
        self.progress.game(+1)
        d = tempfile.mkdtemp(prefix="dravolt-balance-")
        try:
            car = f"car{lo.car}"
            self._save(d, "carname", "string", car)
            self._save(d, car, "int", 1)
            for item, v in lo.levels.items():
                if v:
                    self._save(d, f"{car}/{item}", "int", v)
            report = os.path.join(d, "report.json")
            cmd = [self.game, "--headless", "--autopilot", "--scene", f"Level1.{n}", "--seconds", str(self.budget(n)),
                   "--until", "menu", "--data-dir", d, "--report", report, "--seed", str(seed),
                   "--assets", ASSETS]
            try:
                p = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            except OSError as e:
                raise RuntimeError(f"cannot run the game: {e}") from e
            if p.returncode != 0 or not os.path.exists(report):
                raise RuntimeError(f"Level1.{n} with {lo.short()} (seed {seed}): the game exited with "
                                   f"{p.returncode}: {p.stderr.strip()[-400:]}")
            with open(report) as f:
                r = json.load(f)
        finally:
            shutil.rmtree(d, ignore_errors=True)
            self.progress.game(-1, played=1)
        return judge(r, n)

    def submit(self, n, lo, attempt):
        """A future of level n with lo on the attempt-th seed (attempts 0, 1, ... are the seeds
        --seed, --seed + 1, ...: the zombies drop differently)."""
        ck = (n, lo.key(), attempt)
        with self.lock:
            fut = self.cache.get(ck)
            if fut is None:
                fut = self.games.submit(self._play, n, lo, self.seed + attempt)
                self.cache[ck] = fut
        return fut

    def runs(self, n, lo, attempts):
        """The results of level n with lo on the given attempts, played side by side."""
        futs = [self.submit(n, lo, a) for a in attempts]
        return [f.result() for f in futs]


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
    goal = float(level_file(n)["goal"])
    res["reached"] = 1.0 if res["finished"] else max(0.0, min(1.0, float(car.get("x", 0)) / goal))
    return res


class Point:
    """One point of the table: a level played with one loadout on several seeds."""

    def __init__(self, results):
        self.results = results

    @property
    def seeds(self):
        return len(self.results)

    @property
    def finished(self):
        return sum(1 for r in self.results if r["finished"])

    def money(self):
        """What a finished run pays on average (0 when none finished)."""
        won = [r["money"] for r in self.results if r["finished"]]
        return round(sum(won) / len(won)) if won else 0

    def describe(self):
        won = [r for r in self.results if r["finished"]]
        head = f"{self.finished}/{self.seeds}"
        if won:
            t = sorted(r["time"] for r in won)[len(won) // 2]
            k = sorted(r["kills"] for r in won)[len(won) // 2]
            return f"{head}: {t} s, {k} kills, {self.money()}$"
        worst = max(self.results, key=lambda r: r["reached"])
        return f"**{head}** ({worst['why']} at {round(100 * worst['reached'])} %)"

    def failures(self):
        why = {}
        for r in self.results:
            if not r["finished"]:
                why[r["why"]] = why.get(r["why"], 0) + 1
        return ", ".join(f"{k} {v}" for k, v in sorted(why.items()))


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


def page_of(n):
    for i, (a, b) in enumerate(PAGES):
        if a <= n <= b:
            return i + 1
    return len(PAGES)


def sample(runner, n, lo, seeds, need):
    """Level n with lo on `seeds` seeds, stopping early once `need` finishes are out of reach:
    the first two seeds are played first (most loadouts that fall short fail both), the rest
    after them. Returns the Point and whether it reached `need`."""
    first = min(2, seeds)
    res = runner.runs(n, lo, range(first))
    if sum(1 for r in res if not r["finished"]) > seeds - need:
        return Point(res), False
    res += runner.runs(n, lo, range(first, seeds))
    p = Point(res)
    return p, p.finished >= need


def find_asks(runner, progress, n, steps, seeds, need):
    """The cheapest step of the plan with which level n is finished in `need` of `seeds` seeds,
    as (index, Point), or (None, None)."""
    try:
        for i, lo in enumerate(steps):
            # The first seeds of the next few steps start early, so that a long level that
            # most steps fail does not wait for each in turn.
            for ahead in steps[i + 1:i + 1 + LOOK_AHEAD]:
                for a in range(min(2, seeds)):
                    runner.submit(n, ahead, a)
            p, ok = sample(runner, n, lo, seeds, need)
            if ok:
                return i, p
        return None, None
    finally:
        progress.level_settled()


def owned_loadouts(steps, idx):
    """What the garage holds after plan step idx: each owned car as last upgraded, the car
    being driven first, the others from the newest back."""
    seen, out = set(), []
    for i in range(idx, -1, -1):
        if steps[i].car not in seen:
            seen.add(steps[i].car)
            out.append(steps[i])
    return out


def career(runner, progress, levels, steps, seeds):
    """A player from nothing: buys along the plan before each level and plays it with the car
    being driven; when that car does not finish every seed, the other cars owned (as they
    stand) are tried too and the one that finishes most is driven, the newest on a tie. A
    finished level banks what its finished runs paid on average."""
    rows, money, idx = {}, 0, 0
    for n in range(1, max(levels) + 1):
        while idx + 1 < len(steps) and steps[idx + 1].cost - steps[idx].cost <= money:
            money -= steps[idx + 1].cost - steps[idx].cost
            idx += 1
        chosen = None
        for lo in owned_loadouts(steps, idx):
            p = Point(runner.runs(n, lo, range(seeds)))
            if chosen is None or p.finished > chosen[1].finished:
                chosen = (lo, p)
            if p.finished == p.seeds:
                break
        lo, p = chosen
        rows[n] = {"step": idx, "loadout": lo, "point": p, "banked_before": money + steps[idx].cost}
        money += p.money()
        progress.level_settled()
    return rows


def climb_breaks(levels, asks, steps):
    """Where what the levels ask stops climbing: stretches of more than five levels in which the
    most asked so far does not rise, and map pages that ask no more on average than the one
    before. Levels that no step finishes count as asking more than the whole plan."""
    top = steps[-1].cost + 1

    def ask(n):
        return steps[asks[n][0]].cost if asks[n][0] is not None else top

    flat, best, since = [], None, None
    for n in levels:
        a = ask(n)
        if best is None or a > best:
            best, since = a, n
        elif n - since >= 6:
            flat.append(n)
    stretches = []
    for n in flat:
        if stretches and stretches[-1][1] == n - 1:
            stretches[-1][1] = n
        else:
            stretches.append([n, n])
    means = []
    for a, b in PAGES:
        xs = [ask(n) for n in levels if a <= n <= b]
        means.append(sum(xs) / len(xs) if xs else None)
    pages = [i + 1 for i in range(1, len(means))
             if means[i] is not None and means[i - 1] is not None and means[i] <= means[i - 1]]
    return stretches, means, pages


def write_table(path, levels, stock, asks, steps, rows, last, last_point, prices, upgrade_prices, rules, args,
                means, took, games):
    L = []
    L.append("# Balance table\n")
    L.append("Written by `tools/balance/balance.py` from headless autopilot runs of the real game; "
             "see [README.md](README.md). Do not edit by hand.\n")
    L.append(f"One run of the tool: {games} games in {took} with {args.jobs} at once; seeds {args.seed} and up.\n")
    L.append("Car prices: " + ", ".join(f"car{i} {p}$" for i, p in enumerate(prices[:car_count()])) +
             f"; upgrades {'/'.join(map(str, upgrade_prices))}$ per level of an item. "
             "Loadouts are written `carN EWSTKsG`: the levels of Engine, Wheels, Suspension, Turbo, "
             "Tank, soward, Weapons.\n")
    L.append("## Rules\n")
    for ok, text in rules:
        L.append(f"- {'holds' if ok else '**BROKEN**'}: {text}")
    L.append("")
    L.append("## Levels\n")
    L.append(f"*car0, no upgrades*: how many of {args.seeds} seeds the new car finishes. *Asks* is the cheapest "
             f"step of the buying plan (its total garage value) with which the autopilot finishes the level in at "
             f"least {args.asks_need} of {args.asks_seeds} seeds, and how many did. *Career* is a player who banks "
             "every finished run (coins and kills, no adverts) and buys along the plan before each level: what "
             "the garage and the wallet are worth before the level, that worth over what the level asks, the "
             f"loadout driven and its {args.seeds} seeds (a level the newest car cannot finish is driven with "
             "another car owned). Runs show the median time and kills and the average money of the finished "
             "seeds; a level nobody finished shows the furthest run and why it ended.\n")
    L.append("| Level | Page | Theme | Goal | car0, no upgrades | Asks | Asks finished | Career worth | "
             "Worth / asks | Career loadout | Career run |")
    L.append("|---|---|---|---|---|---|---|---|---|---|---|")
    for n in levels:
        i, ap = asks[n]
        ask = f"{steps[i].cost}$ ({steps[i].label if i else 'stock car0'})" if i is not None \
            else "**no step finishes it**"
        r = rows[n]
        ratio = f"{r['banked_before'] / steps[i].cost:.1f}" if i else "-"
        fails = f" ({ap.failures()})" if ap is not None and ap.failures() else ""
        L.append(f"| {n} | {page_of(n)} | {level_file(n).get('theme', '')} | {level_file(n)['goal']:.0f} | "
                 f"{stock[n].describe()} | {ask} | {ap.describe() + fails if ap else '-'} | "
                 f"{r['banked_before']}$ | {ratio} | {r['loadout'].short()} | {r['point'].describe()} |")
    L.append("")
    L.append("Average ask by map page: " + ", ".join(
        f"levels {a}-{b} {m:.0f}$" for (a, b), m in zip(PAGES, means) if m is not None) + ".\n")
    if last_point is not None:
        fails = f" ({last_point.failures()})" if last_point.failures() else ""
        L.append(f"Level 45 with {last.label} ({last.short()}): {last_point.describe()}{fails}.\n")
    L.append("## Buying plan\n")
    L.append("| Step | Purchase | Loadout | Garage value |")
    L.append("|---|---|---|---|")
    for i, lo in enumerate(steps):
        L.append(f"| {i} | {lo.label if i else '(start)'} | {lo.short()} | {lo.cost}$ |")
    with open(path, "w") as f:
        f.write("\n".join(L) + "\n")


def shade_pages(ax, levels):
    colours = ["#f4efe2", "#f9e9d4", "#e4ece4"]
    for (a, b), c, name in zip(PAGES, colours, ["page 1", "page 2", "page 3"]):
        if a <= max(levels) and b >= min(levels):
            ax.axvspan(max(a, min(levels)) - 0.5, min(b, max(levels)) + 0.5, color=c, zorder=0)
            ax.text((max(a, min(levels)) + min(b, max(levels))) / 2, 0.98, name, transform=ax.get_xaxis_transform(),
                    ha="center", va="top", fontsize=9, color="#666666")


def write_plots(out, levels, stock, asks, steps, rows, args):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    xs = list(levels)
    ask = [steps[asks[n][0]].cost if asks[n][0] is not None else float("nan") for n in xs]
    worth = [rows[n]["banked_before"] for n in xs]
    driven = [rows[n]["loadout"].cost for n in xs]

    fig, ax = plt.subplots(figsize=(11, 5.5), dpi=100)
    shade_pages(ax, xs)
    ax.plot(xs, worth, color="#2f6fc0", linewidth=2, label="career: garage and wallet before the level")
    ax.plot(xs, driven, color="#3c9f50", linewidth=1.5, label="career: loadout driven")
    ax.step(xs, ask, where="mid", color="#d03c28", linewidth=2,
            label=f"asks: cheapest plan step finishing {args.asks_need}/{args.asks_seeds} seeds")
    ax.set_xlabel("level")
    ax.set_ylabel("garage value ($)")
    ax.set_title("What each level asks and what the career has")
    ax.set_xlim(min(xs) - 0.5, max(xs) + 0.5)
    ax.set_ylim(bottom=0)
    ax.grid(True, color="#dddddd", linewidth=0.6)
    ax.legend(loc="lower right", fontsize=9)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "balance.png"))
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(11, 4.5), dpi=100)
    shade_pages(ax, xs)
    w = 0.28
    rate = [asks[n][1].finished / asks[n][1].seeds if asks[n][1] else 0 for n in xs]
    crate = [rows[n]["point"].finished / rows[n]["point"].seeds for n in xs]
    srate = [stock[n].finished / stock[n].seeds for n in xs]
    ax.bar([x - w for x in xs], rate, w, color="#d03c28", label=f"asked loadout ({args.asks_seeds} seeds)")
    ax.bar(xs, crate, w, color="#2f6fc0", label=f"career loadout ({args.seeds} seeds)")
    ax.bar([x + w for x in xs], srate, w, color="#999999", label=f"car0, no upgrades ({args.seeds} seeds)")
    ax.axhline(args.asks_need / args.asks_seeds, color="#d03c28", linestyle="--", linewidth=1)
    ax.set_xlabel("level")
    ax.set_ylabel("seeds finished (share)")
    ax.set_title("Finish rate per level")
    ax.set_xlim(min(xs) - 0.5, max(xs) + 0.5)
    ax.set_ylim(0, 1.12)
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.14), fontsize=9, ncol=3, frameon=False)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "finish.png"))
    plt.close(fig)


def main():
    global ASSETS
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build-balance", "dravolt"), help="the dravolt program")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4,
                    help="games run at once (default: the machine's cores)")
    ap.add_argument("--levels", default=f"1-{LEVELS}", help="levels to play, e.g. 1-14 or 3,7 (default all)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"), help="folder for the table and plots")
    ap.add_argument("--seconds", type=float, default=0,
                    help="longest run, seconds of game time (default: the level's goal / 10 + 40)")
    ap.add_argument("--seed", type=int, default=1, help="first seed of the game's random generator")
    ap.add_argument("--seeds", type=int, default=5, help="seeds per point of the career and the new car (default 5)")
    ap.add_argument("--asks-seeds", type=int, default=10, help="seeds per plan step when finding what a level asks")
    ap.add_argument("--asks-need", type=int, default=9, help="of them, how many must finish (default 9)")
    ap.add_argument("--last-seeds", type=int, default=10, help="seeds of the fully upgraded last car on level 45")
    ap.add_argument("--handful", type=int, default=5, help="last level car0 with no upgrades may finish")
    ap.add_argument("--ahead", type=float, default=2.0, help="most the career may be worth over what a level asks")
    ap.add_argument("--ahead-until", type=int, default=42, help="last level the --ahead rule covers")
    ap.add_argument("--assets", default=ASSETS, help="the game's assets folder (default: the repo's assets)")
    args = ap.parse_args()
    ASSETS = os.path.abspath(args.assets)
    if args.seeds < 5 or args.asks_seeds < 5:
        print("balance: every point is played on at least 5 seeds", file=sys.stderr)
        return 2
    if not 0 < args.asks_need <= args.asks_seeds:
        print("balance: --asks-need must be between 1 and --asks-seeds", file=sys.stderr)
        return 2
    if not os.access(args.game, os.X_OK):
        print(f"balance: no game program at {args.game}; build it first (see docs/balance/README.md)", file=sys.stderr)
        return 2
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        print(f"balance: {sys.executable} has no matplotlib; install Debian's python3-matplotlib "
              "(scripts/install-deps.sh) and run the tool with Debian's python3", file=sys.stderr)
        return 2
    levels = parse_levels(args.levels)
    prices, upgrade_prices = economy()
    if len(prices) < car_count():
        print(f"balance: {car_count()} cars but only {len(prices)} prices", file=sys.stderr)
        return 2
    steps = plan_steps(prices, upgrade_prices)
    progress = Progress(len(levels))
    progress.thread.start()
    runner = Runner(args.game, args.seconds, args.seed, max(1, args.jobs), progress)
    last = full_last_car(prices, upgrade_prices)
    try:
        progress.begin("what each level asks", len(levels))
        # One task per level, all side by side; their games share the --jobs slots.
        with cf.ThreadPoolExecutor(len(levels) + 1) as levels_pool:
            last_f = levels_pool.submit(runner.runs, LEVELS, last, range(args.last_seeds)) \
                if LEVELS in levels else None
            stock_f = {n: levels_pool.submit(runner.runs, n, steps[0], range(args.seeds)) for n in levels}
            asks_f = {n: levels_pool.submit(find_asks, runner, progress, n, steps, args.asks_seeds, args.asks_need)
                      for n in levels}
            asks = {n: f.result() for n, f in asks_f.items()}
            stock = {n: Point(f.result()) for n, f in stock_f.items()}
            last_point = Point(last_f.result()) if last_f else None
        progress.begin("career", max(levels))
        rows = career(runner, progress, levels, steps, args.seeds)
    except RuntimeError as e:
        progress.finish()
        print(f"\nbalance: {e}", file=sys.stderr)
        return 2
    finally:
        runner.games.shutdown(wait=False, cancel_futures=True)
    progress.finish()
    took, games = progress.elapsed(), progress.played

    rules = []
    if 1 in levels:
        rules.append((asks[1][0] == 0, '"Level1.1" asks for nothing: car0 with no upgrades finishes it'))
    unasked = [n for n in levels if asks[n][0] is None]
    rules.append((not unasked, f"every level is finished by a step of the plan in {args.asks_need} of "
                  f"{args.asks_seeds} seeds" + (f" (not levels {', '.join(map(str, unasked))})" if unasked else "")))
    failed = [n for n in levels if not rows[n]["point"].finished]
    rules.append((not failed, "every level is finished with a loadout bought from the money of the levels before it"
                  + (f" (not levels {', '.join(map(str, failed))})" if failed else "")))
    easy = [n for n in levels if n > args.handful and stock[n].finished > 1]
    rules.append((not easy, f"car0 with no upgrades finishes at most one of {args.seeds} seeds beyond level "
                  f"{args.handful}" + (f" (it finishes more on levels {', '.join(map(str, easy))})" if easy else "")))
    if last_point is not None:
        rules.append((last_point.finished == last_point.seeds,
                      f'{last.label} finishes "Level1.45" in every seed ({last_point.finished}/{last_point.seeds})'))
    stretches, means, pages = climb_breaks(levels, asks, steps)
    rules.append((not stretches, "within no more than six levels the most asked so far rises" +
                  (" (flat up to levels " + ", ".join(f"{a}-{b}" if a != b else f"{a}" for a, b in stretches) + ")"
                   if stretches else "")))
    rules.append((not pages, "each map page asks more on average than the one before it (" +
                  ", ".join(f"{m:.0f}$" for m in means if m is not None) + ")"))
    first_ask = next((n for n in levels if asks[n][0]), None)
    wide = []
    if first_ask is not None:
        for n in levels:
            i = asks[n][0]
            if first_ask <= n <= args.ahead_until and i:
                worth, need = rows[n]["banked_before"], steps[i].cost
                if not need <= worth <= args.ahead * need:
                    wide.append(f"{n} ({worth / need:.1f})")
    rules.append((not wide, f"from level {first_ask} to {args.ahead_until} the career is worth what the level asks "
                  f"and at most {args.ahead:g} times it" + (f" (not levels {', '.join(wide)})" if wide else "")))
    for k in range(1, car_count()):
        ks = car_step(steps, k)
        bought = next((n for n in levels if rows[n]["step"] >= ks), None)
        needed = next((n for n in levels if asks[n][0] is not None and asks[n][0] >= ks), None)
        ok = bought is not None and needed is not None and bought <= needed <= bought + 5
        rules.append((ok, f"the career buys car{k} at most five levels before the first level that asks for it "
                      f"(bought before level {bought}, first asked by level {needed})"))

    os.makedirs(args.out, exist_ok=True)
    write_table(os.path.join(args.out, "balance.md"), levels, stock, asks, steps, rows, last, last_point, prices,
                upgrade_prices, rules, args, means, took, games)
    write_plots(args.out, levels, stock, asks, steps, rows, args)
    for ok, text in rules:
        print(f"{'ok    ' if ok else 'BROKEN'} {text}")
    print(f"{games} games in {took}; wrote {os.path.join(args.out, 'balance.md')}, balance.png and finish.png")
    return 0 if all(ok for ok, _ in rules) else 1


if __name__ == "__main__":
    sys.exit(main())
