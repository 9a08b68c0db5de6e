#!/usr/bin/env bash
# Concurrency and kill checks of the data folder, run against a built dravolt:
#   bash scripts/storage-checks.sh [build/dravolt] [trials]
# Prints one line per check: how many trials behaved as they must.
set -u
bin=${1:-build/dravolt}
trials=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game is in its main loop (so it holds the lock) once it has logged its first scene's
# analytics event. (Probing the lock with flock would itself hold it for a moment.)
wait_playing() { for _ in $(seq 1500); do [ -s "$1/analytics.jsonl" ] && return 0; sleep 0.02; done; return 1; }
game() { exec "$bin" --headless --autopilot --scene Level1.1 --seconds 100000 --data-dir "$@"; }
valid_save() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["format"]=="dravolt-save"' "$1" 2>/dev/null; }

# 1. A second game on a folder in use is refused with exit code 4.
ok=0
for i in $(seq "$trials"); do
  d=$work/two$i; game "$d" >/dev/null 2>&1 & pid=$!
  wait_playing "$d"
  "$bin" --headless --scene demo --seconds 1 --data-dir "$d" >/dev/null 2>&1; [ $? -eq 4 ] && ok=$((ok + 1))
  kill -TERM $pid; wait $pid
done
echo "second game on one folder refused (exit 4): $ok of $trials"

# 2. The editors give up while the game holds the folder, and work after it left.
ok=0
for i in $(seq "$trials"); do
  d=$work/edit$i; game "$d" >/dev/null 2>&1 & pid=$!
  wait_playing "$d"
  "$bin" save set MoneyAmount int 1 --data-dir "$d" >/dev/null 2>&1; busy=$?
  kill -TERM $pid; wait $pid
  "$bin" save set MoneyAmount int 1 --data-dir "$d" >/dev/null 2>&1; after=$?
  [ $busy -eq 4 ] && [ $after -eq 0 ] && ok=$((ok + 1))
done
echo "editor refused during a game, accepted after: $ok of $trials"

# 3. SIGTERM, SIGINT and SIGHUP stop a headless game with exit 0, report and save written.
ok=0; total=0
for sig in TERM INT HUP; do
  for i in $(seq "$trials"); do
    total=$((total + 1))
    d=$work/sig$sig$i; game "$d" --report "$d.json" >/dev/null 2>&1 & pid=$!
    wait_playing "$d"
    kill -$sig $pid; wait $pid; rc=$?
    [ $rc -eq 0 ] && [ -s "$d.json" ] && valid_save "$d/.dted.sf" && ok=$((ok + 1))
  done
done
echo "stop signal: exit 0 with report and save written: $ok of $total"

# 4. Two editors at once: both edits reach the file (the lock serialises them).
ok=0
d=$work/pairs; mkdir -p "$d"
for i in $(seq "$trials"); do
  "$bin" save set a$i int $i --data-dir "$d" >/dev/null 2>&1 & p1=$!
  "$bin" save set b$i int $i --data-dir "$d" >/dev/null 2>&1 & p2=$!
  wait $p1; r1=$?; wait $p2; r2=$?
  list=$("$bin" save list --data-dir "$d")
  [ $r1 -eq 0 ] && [ $r2 -eq 0 ] && grep -q "^a$i	" <<<"$list" && grep -q "^b$i	" <<<"$list" && ok=$((ok + 1))
done
echo "two editors at once, no edit lost: $ok of $trials"

# 5. SIGKILL at a random moment of a game or an edit never leaves a broken save, and the next
#    start clears any temporary file left behind.
ok=0; total=$((trials * 5))
d=$work/kill; mkdir -p "$d"
"$bin" save set MoneyAmount int 0 --data-dir "$d" >/dev/null 2>&1
for i in $(seq "$total"); do
  if [ $((i % 2)) -eq 0 ]; then
    "$bin" save set MoneyAmount int $i --data-dir "$d" >/dev/null 2>&1 & pid=$!
    sleep "0.00$((RANDOM % 10))"
  else
    "$bin" --headless --autopilot --scene Level1.1 --until level_finished+1 --data-dir "$d" >/dev/null 2>&1 & pid=$!
    sleep "0.$((RANDOM % 40))"
  fi
  kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null
  valid_save "$d/.dted.sf" && ok=$((ok + 1))
done
"$bin" --headless --scene demo --seconds 0.1 --data-dir "$d" >/dev/null 2>&1
left=$(find "$d" -name '*.tmp-*' | wc -l)
echo "SIGKILL mid-run or mid-edit, save still whole: $ok of $total; temporary files left after the next start: $left"

# 6. In a fresh PID namespace every process is pid 1: temporary names left by an earlier pid 1
#    must not block the write.
if unshare --pid --fork true 2>/dev/null; then
  ok=0
  d=$work/pidns; mkdir -p "$d"
  for n in $(seq 0 99); do : >"$d/.dted.sf.tmp-1-$n"; done
  for i in $(seq "$trials"); do
    unshare --pid --fork "$bin" save set MoneyAmount int $i --data-dir "$d" >/dev/null 2>&1 &&
      "$bin" save get MoneyAmount --data-dir "$d" | grep -qx "$i" && ok=$((ok + 1))
  done
  echo "writes as pid 1 beside old pid-1 temporaries: $ok of $trials"
else
  echo "writes as pid 1 beside old pid-1 temporaries: skipped (no unshare --pid)"
fi
