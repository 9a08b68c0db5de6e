#!/usr/bin/env bash
# Kill trials of progress written when it happens, run against a built dravolt:
#   bash scripts/kill-trials.sh [build/dravolt] [trials]
# Each trial SIGKILLs a headless game the moment its log shows a level finish, a banked run
# or a purchase, then reads the save file the game left: what showed before the kill must be
# on disk. Prints one line per kind of trial.
set -u
bin=${1:-build/dravolt}
trials=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Starts the game in the background ($pid) and SIGKILLs it as soon as its log holds $1.
kill_after() {
  local pattern=$1 dir=$2; shift 2
  "$bin" --headless --data-dir "$dir" "$@" >/dev/null 2>&1 & pid=$!
  for _ in $(seq 30000); do
    grep -q "$pattern" "$dir/dravolt.log" 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.002
  done
  local seen=0
  grep -q "$pattern" "$dir/dravolt.log" 2>/dev/null && seen=1
  kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null
  return $((1 - seen))
}
saved() { "$bin" save get "$1" --data-dir "$2" 2>/dev/null; }

# 1. The finish of level 1: the unlock of level 2 and the next level are on disk.
ok=0; shown=0
for i in $(seq "$trials"); do
  d=$work/finish$i
  kill_after "level finished" "$d" --autopilot --scene Level1.1 --seconds 600 || continue
  shown=$((shown + 1))
  [ "$(saved level1:2 "$d")" = 1 ] && [ "$(saved nextlevel "$d")" = Level1.2 ] && ok=$((ok + 1))
done
echo "killed right after the finish showed: unlock on disk $ok of $shown (of $trials trials)"

# 2. A finished run banked by "next" on the results panel: its money is on disk.
ok=0; shown=0
for i in $(seq "$trials"); do
  d=$work/bank$i; mkdir -p "$d"
  echo '[{"after": "level_finished", "t": 1, "click": "next"}]' >"$work/next.json"
  kill_after "leaderboard score" "$d" --autopilot --scene Level1.1 --seconds 600 --input "$work/next.json" || continue
  shown=$((shown + 1))
  money=$(saved MoneyAmount "$d")
  [ -n "$money" ] && [ "$money" -gt 0 ] && ok=$((ok + 1))
done
echo "killed right after a banked run showed: money on disk $ok of $shown (of $trials trials)"

# 3. A purchase in the garage: the upgrade and the money paid are on disk.
ok=0; shown=0
echo '[{"t": 0.5, "click": "Cars"}, {"t": 1.0, "click": "openengine"}, {"t": 1.5, "click": "buyitem"}]' >"$work/buy.json"
for i in $(seq "$trials"); do
  d=$work/buy$i
  "$bin" save set MoneyAmount int 1000 --data-dir "$d" >/dev/null 2>&1
  kill_after "bought" "$d" --scene shopscene --seconds 60 --input "$work/buy.json" || continue
  shown=$((shown + 1))
  [ "$(saved car0/Engine "$d")" = 1 ] && [ "$(saved MoneyAmount "$d")" = 850 ] && ok=$((ok + 1))
done
echo "killed right after a purchase showed: purchase on disk $ok of $shown (of $trials trials)"
