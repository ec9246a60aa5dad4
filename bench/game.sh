#!/usr/bin/env bash
# Measures reading an installed game in place, side by side in one run:
#   a. opening a synthetic game of about 60,000 members (data/*.pak) and listing
#      one folder (`list artifact`) against `unzip -Z1` listing the same archives;
#   b. a batch of 100 artifact edits read from the game's archives against the
#      same batch read from the same files extracted into a folder (each run
#      starts again from the game's files: --replace);
#   c. listing a town's 40 creatures with their in-game names against without
#      (target: within twice);
#   d. the conflicts of the game as it is played, with ten mods of 300 files
#      in Maps/ (target: within one second), against `unzip -Z1` of every
#      archive of the game;
#   e. the check of a 5,000-file mod (written by make-check-mod.py; target: within
#      one second) against `unzip -Z1` of the same archives and the mod.
# Target: within 1.5 times. The game is written once by make-game-bench.py into
# $BENCH_GAME (default build-bench/game). Not a test.
#
# usage: bench/game.sh [RUNS]   (RUNS: timed runs per command, default 10)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
place=${BENCH_GAME:-$build/game}
runs=${1:-10}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" --target keldorian-cli >/dev/null
cli=$build/bin/keldorian-cli

if [ ! -f "$place/game/bin/H5_Game.exe" ]; then
    echo "writing the synthetic game into $place (a minute or two)"
    python3 "$root/bench/make-game-bench.py" "$place/game" "$place/extracted"
fi
if [ ! -f "$place/game/Maps/Mod10.h5m" ]; then
    python3 "$root/bench/make-game-bench.py" --mods "$place/game"
fi
game=$place/game
extracted=$place/extracted
if [ ! -f "$place/Check.h5m" ]; then
    python3 "$root/bench/make-check-mod.py" "$game" "$place/Check.h5m"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs each pair of commands in turn, RUNS times, and prints the median wall
# seconds of each and their ratio.
python3 - "$runs" "$scratch" <<PY
import statistics, subprocess, sys, time
runs, scratch = int(sys.argv[1]), sys.argv[2]
pairs = [
    ("open the game and list one folder", ["$cli", "--game", "$game", "--work-folder", scratch + "/a", "list", "artifact"],
     "unzip -Z1 of the same archives", ["unzip", "-Z1", "$game/data/*.pak"]),
    ("100 edits read from the game", ["$cli", "--game", "$game", "--work-folder", scratch + "/b", "batch", "$extracted/batch.txt", "--replace"],
     "100 edits read from the folder", ["$cli", "--program-folder", "$extracted", "--work-folder", scratch + "/c", "batch", "$extracted/batch.txt", "--replace"]),
    ("list a town's creatures with names", ["$cli", "--game", "$game", "--work-folder", scratch + "/e", "list", "creature", "--town", "Haven", "--names"],
     "the same list without names", ["$cli", "--game", "$game", "--work-folder", scratch + "/e", "list", "creature", "--town", "Haven"]),
    ("conflicts with ten mods", ["$cli", "--game", "$game", "--work-folder", scratch + "/d", "conflicts"],
     "unzip -Z1 of every archive", ["sh", "-c", "unzip -Z1 '$game/data/*.pak' && unzip -Z1 '$game/Maps/*.h5m'"]),
    # The mod has errors on purpose: check exits 1 for them.
    ("check a 5,000-file mod", ["sh", "-c", "'$cli' --game '$game' --work-folder '" + scratch + "/f' check '$place/Check.h5m'; [ \$? -le 1 ]"],
     "unzip -Z1 of the same archives", ["sh", "-c", "unzip -Z1 '$game/data/*.pak' && unzip -Z1 '$game/Maps/*.h5m' && unzip -Z1 '$place/Check.h5m'"]),
]
def wall(command):
    start = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.monotonic() - start
for name_a, a, name_b, b in pairs:
    wall(a), wall(b)
    times_a, times_b = [], []
    for _ in range(runs):
        times_a.append(wall(a))
        times_b.append(wall(b))
    ma, mb = statistics.median(times_a), statistics.median(times_b)
    print("%-36s %.3f s\n%-36s %.3f s\n%-36s %.2f\n" % (name_a, ma, name_b, mb, "ratio", ma / mb))
PY
