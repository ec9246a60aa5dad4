#!/usr/bin/env bash
# Measures the editor's first window against a bare Qt window of the same size (bare_window),
# side by side in one run: each program is started and ends once its first window is on
# screen and painted (the editor under KELDORIAN_QUIT_WHEN_SHOWN), under Xvfb unless a
# display is given. The editor runs
#   a. on the sample (the repository's sample folder as its program folder);
#   b. with the synthetic game of about 60,000 members (make-game-bench.py, written once into
#      $BENCH_GAME, default build-bench/game) as its remembered database.
# Each is timed twice: to the first window (target: within twice the bare window), and to
# the window with start-up done (KELDORIAN_QUIT_WHEN_SHOWN=started: the database opened and
# the first page's list shown), which says what start-up costs after the window is up: on the
# sample only, since the synthetic game lacks folders the pages list first, which start-up
# would stop to say. BENCH_BEFORE names another build of the editor to
# time the same way, for a figure before a change (one that started up before its first
# window showed gives the same figure twice). Not a test.
#
# usage: bench/window.sh [RUNS]   (RUNS: timed runs per command, default 20)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
place=${BENCH_GAME:-$build/game}
runs=${1:-20}

if [ -z "${DISPLAY:-}" ] && [ -z "${WINDOW_BENCH_UNDER_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "window.sh needs a display or xvfb-run" >&2; exit 1; }
    WINDOW_BENCH_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" --target keldorian >/dev/null
cmake -S "$root/bench" -B "$build/minimal" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build/minimal" --target bare_window >/dev/null

if [ ! -f "$place/game/bin/H5_Game.exe" ]; then
    echo "writing the synthetic game into $place (a minute or two)"
    python3 "$root/bench/make-game-bench.py" "$place/game" "$place/extracted"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A program folder of the sample's and a home of its own for each database, so that no
# setting of the user's is read or written.
cp -r "$root/sample" "$scratch/sample"
mkdir -p "$scratch/home-sample" "$scratch/home-game/.config/Keldorian"
printf '[database]\nfolder=%s\ngame=true\nview=base\n' "$place/game" >"$scratch/home-game/.config/Keldorian/keldorian.ini"

editors=("$build/bin/keldorian")
[ -n "${BENCH_BEFORE:-}" ] && editors+=("$BENCH_BEFORE")

# Runs each pair of commands in turn, RUNS times, and prints the median wall seconds of each
# and their ratio.
python3 - "$runs" "$scratch" "$build/minimal/bare_window" "${editors[@]}" <<'PY'
import os, statistics, subprocess, sys, time
runs, scratch, bare, editors = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
def wall(command, home, quit):
    env = dict(os.environ, HOME=home, KELDORIAN_QUIT_WHEN_SHOWN=quit, XDG_CONFIG_HOME=home + "/.config",
               XDG_CACHE_HOME=home + "/.cache")
    start = time.monotonic()
    subprocess.run(command, cwd=scratch + "/sample", env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True, timeout=60)
    return time.monotonic() - start
for editor in editors:
    for database in ("sample", "game"):
        for quit, what in (("1", "first window"), ("started", "window and start-up"))[: 2 if database == "sample" else 1]:
            home = scratch + "/home-" + database
            a, b = [editor], [bare]
            wall(a, home, quit), wall(b, home, quit)
            times_a, times_b = [], []
            for _ in range(runs):
                times_a.append(wall(a, home, quit))
                times_b.append(wall(b, home, quit))
            ma, mb = statistics.median(times_a), statistics.median(times_b)
            print("%s of %s, %s\n  %.3f s, bare Qt window %.3f s, ratio %.2f\n" % (what, editor, database, ma, mb, ma / mb))
PY
