#!/usr/bin/env bash
# Measures keldorian-cli against simple yardsticks, side by side in one run:
#   a. a one-field `set` on a 10 MB artifact file against a minimal Qt program
#      that reads the file and saves it with QSaveFile (targets: time and peak
#      memory within 1.5 times);
#   b. a batch of 100 creature edits in one call against one `xmlstarlet ed -L`
#      over the same 100 files (target: at least as fast, taken from runs in turns).
# Every run starts again from the game's files (--replace), as creator mode asks
# of a second edit into the same work folder. Builds what it needs in Release in
# its own folder (build-bench, or $BENCH_BUILD) and prints times, peak memory and
# ratios. Not a test.
#
# usage: bench/run.sh [RUNS]   (RUNS: timed runs per command, default 20)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
runs=${1:-20}

say() { printf '%s\n' "$*"; }

install_missing() {
    local missing=()
    command -v hyperfine >/dev/null || missing+=(hyperfine)
    [ -x /usr/bin/time ] || missing+=(time)
    command -v xmlstarlet >/dev/null || missing+=(xmlstarlet)
    [ ${#missing[@]} -eq 0 ] && return
    say "installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    if ! { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq "${missing[@]}"; } >/dev/null; then
        say "could not install ${missing[*]}; going on without"
    fi
}

build_tools() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
    cmake --build "$build" --target keldorian-cli >/dev/null
    cmake -S "$root/bench" -B "$build/minimal" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
    cmake --build "$build/minimal" >/dev/null
}

# Mean wall time in seconds of each command, printed one per line in order.
# Arguments: NAME COMMAND [NAME COMMAND...]; commands run through bash.
time_commands() {
    local json=$scratch/times.json
    if command -v hyperfine >/dev/null; then
        local args=()
        while [ $# -gt 0 ]; do args+=(-n "$1" "$2"); shift 2; done
        hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$json" "${args[@]}" >&2
        python3 -c 'import json,sys; [print(r["mean"]) for r in json.load(open(sys.argv[1]))["results"]]' "$json"
        return
    fi
    # No hyperfine: the commands take turns, so both see the same machine, and
    # the cost of starting bash (the last, empty command) is taken off each.
    local commands=() totals=()
    while [ $# -gt 0 ]; do commands+=("$2"); totals+=(0); shift 2; done
    commands+=(":")
    totals+=(0)
    local i k start
    for ((i = 0; i < runs + 3; i++)); do
        for k in "${!commands[@]}"; do
            start=$(date +%s%N)
            bash -c "${commands[$k]}" >/dev/null
            ((i < 3)) || totals[k]=$((totals[k] + $(date +%s%N) - start))
        done
    done
    local shell=${totals[-1]}
    for ((k = 0; k < ${#commands[@]} - 1; k++)); do
        python3 -c 'import sys; print(max(int(sys.argv[1]) - int(sys.argv[2]), 0) / int(sys.argv[3]) / 1e9)' \
            "${totals[$k]}" "$shell" "$runs"
    done
}

# Runs two commands in turns (A B A B ...) through bash and prints the median wall time of
# each in seconds and the median of the pairs' ratios A/B: each pair sees the same machine,
# so the ratio holds while the machine's speed drifts, as it does between hyperfine's blocks.
# Arguments: COMMAND_A COMMAND_B.
paired_ratio() {
    python3 - "$runs" "$1" "$2" <<'PY'
import statistics, subprocess, sys, time
runs, a, b = int(sys.argv[1]), sys.argv[2], sys.argv[3]
def timed(command):
    start = time.perf_counter()
    subprocess.run(["bash", "-c", command], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start
for _ in range(3):
    timed(a), timed(b)
pairs = [(timed(a), timed(b)) for _ in range(max(runs, 30))]
print(statistics.median(p[0] for p in pairs))
print(statistics.median(p[1] for p in pairs))
print("%.2f" % statistics.median(p[0] / p[1] for p in pairs))
PY
}

# Median peak resident memory in KiB of five runs of a command (through bash).
peak_memory() {
    local i
    for i in 1 2 3 4 5; do
        /usr/bin/time -f %M -o "$scratch/mem" bash -c "exec $1" >/dev/null
        cat "$scratch/mem"
    done | sort -n | sed -n 3p
}

ratio() { python3 -c 'import sys; print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }
ms() { python3 -c 'import sys; print("%.1f ms" % (float(sys.argv[1]) * 1000))' "$1"; }

install_missing
say "building in $build (Release)"
build_tools
cli=$build/bin/keldorian-cli
minimal=$build/minimal/minimal_save
scratch=$(mktemp -d "$build/run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# a. One field of a 10 MB artifact file.
program=$scratch/program
mkdir -p "$program/GameMechanics/Artifact" "$scratch/work" "$scratch/minimal-out"
python3 "$root/bench/make-big-artifact.py" "$program/GameMechanics/Artifact/Big.xdb"
source_file=$program/GameMechanics/Artifact/Big.xdb
set_cmd="'$cli' --program-folder '$program' --work-folder '$scratch/work' set artifact Big.xdb price=7 --replace"
minimal_cmd="'$minimal' '$source_file' '$scratch/minimal-out/Big.xdb'"

bash -c "$set_cmd" >/dev/null
written=$scratch/work/GameMechanics/Artifact/Big.xdb
if [ "$(sed -n 10p "$written")" != $'\t<CostOfGold>7</CostOfGold>\r' ] ||
    [ $(($(stat -c %s "$source_file") - $(stat -c %s "$written"))) -ne 3 ]; then
    say "set wrote something else than one changed field; stopping"
    exit 1
fi

say ""
say "a. one-field set on a $(($(stat -c %s "$source_file") / 1024)) KiB artifact file"
mapfile -t times < <(time_commands "keldorian-cli set" "$set_cmd" "read + QSaveFile" "$minimal_cmd")
set_mem=$(peak_memory "$set_cmd")
minimal_mem=$(peak_memory "$minimal_cmd")
printf '%-26s %12s %12s\n' "" "wall time" "peak memory"
printf '%-26s %12s %9s KiB\n' "keldorian-cli set" "$(ms "${times[0]}")" "$set_mem"
printf '%-26s %12s %9s KiB\n' "read + QSaveFile" "$(ms "${times[1]}")" "$minimal_mem"
say "time ratio:   $(ratio "${times[0]}" "${times[1]}") (target at most 1.5)"
say "memory ratio: $(ratio "$set_mem" "$minimal_mem") (target at most 1.5)"

# b. 100 creature edits.
say ""
say "b. 100 creature edits"
creatures=$scratch/creatures/GameMechanics/Creature/Creatures/Haven
xml_copies=$scratch/xml
mkdir -p "$creatures" "$xml_copies" "$scratch/work-batch"
edits=$scratch/edits.txt
: >"$edits"
xml_cmd="xmlstarlet ed -L -u /Creature/AttackSkill -v 5"
for i in $(seq -w 0 99); do
    cp "$root/sample/GameMechanics/Creature/Creatures/Haven/Peasant.xdb" "$creatures/Peasant$i.xdb"
    cp "$creatures/Peasant$i.xdb" "$xml_copies/Peasant$i.xdb"
    say "creature Haven/Peasant$i.xdb attack=5" >>"$edits"
    xml_cmd+=" '$xml_copies/Peasant$i.xdb'"
done
batch_cmd="'$cli' --program-folder '$scratch/creatures' --work-folder '$scratch/work-batch' batch '$edits' --replace"
loop_cmd="for i in \$(seq -w 0 99); do '$cli' --program-folder '$scratch/creatures' --work-folder '$scratch/work-batch' set creature Haven/Peasant\$i.xdb attack=5 --replace >/dev/null || exit 1; done"

if ! command -v xmlstarlet >/dev/null; then
    say "xmlstarlet not available"
elif ! "$cli" --help 2>&1 | grep -qw batch || ! bash -c "$batch_cmd" >/dev/null 2>&1; then
    say "batch not available"
    mapfile -t times < <(time_commands "loop of 100 set calls" "$loop_cmd" "xmlstarlet ed -L" "$xml_cmd")
    printf '%-26s %12s\n' "loop of 100 set calls" "$(ms "${times[0]}")"
    printf '%-26s %12s\n' "xmlstarlet ed -L" "$(ms "${times[1]}")"
    say "loop / xmlstarlet: $(ratio "${times[0]}" "${times[1]}")"
else
    mapfile -t times < <(time_commands "keldorian-cli batch" "$batch_cmd" "xmlstarlet ed -L" "$xml_cmd" \
        "loop of 100 set calls" "$loop_cmd")
    printf '%-26s %12s\n' "keldorian-cli batch" "$(ms "${times[0]}")"
    printf '%-26s %12s\n' "xmlstarlet ed -L" "$(ms "${times[1]}")"
    printf '%-26s %12s\n' "loop of 100 set calls" "$(ms "${times[2]}")"
    say "batch / xmlstarlet: $(ratio "${times[0]}" "${times[1]}") (means of hyperfine's blocks)"
    say "loop / batch:       $(ratio "${times[2]}" "${times[0]}")"
    mapfile -t turns < <(paired_ratio "$batch_cmd" "$xml_cmd")
    say ""
    say "in turns, $(( runs > 30 ? runs : 30 )) pairs: batch $(ms "${turns[0]}"), xmlstarlet $(ms "${turns[1]}") (medians)"
    say "batch / xmlstarlet: ${turns[2]} (median of the pairs' ratios; target at most 1.0)"
fi
