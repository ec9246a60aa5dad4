#!/usr/bin/env bash
# Measures reading installed games of 20,000, 60,000 and 200,000 members in place, each
# command against a yardstick, the two run in turns (A B A B ...) and the ratio taken pair by
# pair, so that a machine whose speed drifts moves both alike:
#   a. `show creature` from the game with its index in the cache, against the same from the
#      same files extracted into a folder (target: at most 2.0);
#   b. the same on a first run, the cache emptied before each (target: no slower than before
#      the cache, which bench/game.sh's older figures give);
#   c. a batch of 100 artifact edits from the game, against the same from the folder
#      (target: at most 1.5);
#   d. `diff` of one 300-file mod with the base game, against libzip opening the mod and the
#      game's archives and reading every member of the mod and each archive's copy of it
#      (target: at most 2.0);
#   e. `conflicts` of the game with 50 active mods, against `unzip -Z1` of the same archives
#      (target: at most 1.0).
# The games are written once by make-scaled-game.py into $BENCH_GAME (default
# build-bench/scaled); the cache lives in a folder of the run's own, never the user's. Not a test.
#
# usage: bench/scale.sh [RUNS]   (RUNS: timed pairs per command, default 10)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
place=${BENCH_GAME:-$build/scaled}
runs=${1:-10}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" --target keldorian-cli >/dev/null
cmake -S "$root/bench" -B "$build/minimal" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build/minimal" >/dev/null
cli=$build/bin/keldorian-cli
reader=$build/minimal/read_members

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CACHE_HOME=$scratch/cache

for members in 20000 60000 200000; do
    dir=$place/$members
    if [ ! -f "$dir/game/Maps/Mod50.h5m" ]; then
        echo "writing a game of $members members into $dir"
        rm -rf "$dir"
        python3 "$root/bench/make-scaled-game.py" "$members" "$dir/game" "$dir/extracted" "$root/sample"
    fi
done

python3 - "$runs" "$scratch" "$place" "$cli" "$reader" <<'PY'
import glob, os, statistics, subprocess, sys, time
runs, scratch, place, cli, reader = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
cache = os.path.join(scratch, "cache")

def wall(command):
    start = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.monotonic() - start

def pair(name, a, b, target):
    wall(a), wall(b)
    pairs = [(wall(a), wall(b)) for _ in range(runs)]
    ma = statistics.median(p[0] for p in pairs)
    mb = statistics.median(p[1] for p in pairs)
    ratio = statistics.median(p[0] / p[1] for p in pairs)
    print("  %-44s %7.1f ms / %7.1f ms = %5.2f  (target %s)" % (name, ma * 1000, mb * 1000, ratio, target))

for members in (20000, 60000, 200000):
    dir = os.path.join(place, str(members))
    game, extracted = os.path.join(dir, "game"), os.path.join(dir, "extracted")
    data = sorted(glob.glob(os.path.join(game, "data", "*.pak")))
    print("a game of %d members" % members)
    show = ["show", "creature", "Haven/Peasant.xdb"]
    subprocess.run([cli, "--game", game] + show, stdout=subprocess.DEVNULL, check=True)
    pair("a. show, game (cache filled) / folder", [cli, "--game", game] + show,
         [cli, "--program-folder", extracted] + show, "2.0")
    # Both sides empty a folder, so that the removal costs each the same.
    first = "rm -rf '%s' && exec '%s' --game '%s' show creature Haven/Peasant.xdb" % (cache, cli, game)
    folder = "rm -rf '%s/none' && exec '%s' --program-folder '%s' show creature Haven/Peasant.xdb" % (scratch, cli, extracted)
    pair("b. show, game (first run) / folder", ["sh", "-c", first], ["sh", "-c", folder], "the older game/folder")
    subprocess.run([cli, "--game", game] + show, stdout=subprocess.DEVNULL, check=True)
    batch = os.path.join(extracted, "batch.txt")
    pair("c. batch of 100 edits, game / folder",
         [cli, "--game", game, "--work-folder", os.path.join(scratch, "b"), "batch", batch, "--replace"],
         [cli, "--program-folder", extracted, "--work-folder", os.path.join(scratch, "c"), "batch", batch, "--replace"],
         "1.5")
    mod = os.path.join(dir, "Mod.h5m")
    pair("d. diff of one mod / libzip reading it", [cli, "--game", game, "diff", mod], [reader, mod] + data, "2.0")
    unzip = "unzip -Z1 '%s/data/*.pak' && unzip -Z1 '%s/Maps/*.h5m'" % (game, game)
    pair("e. conflicts, 50 mods / unzip -Z1", [cli, "--game", game, "--work-folder", os.path.join(scratch, "d"), "conflicts"],
         ["sh", "-c", unzip], "1.0")
PY
