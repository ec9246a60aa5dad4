#!/usr/bin/env bash
# Runs the Linux and the Windows keldorian-cli (the latter under Wine) on the same sample
# program folder and synthetic game, and fails unless both print the same bytes and write the
# same files: list, show, set, batch, pack, conflicts and diff.
#
#   tests/windows/same-output.sh LINUX_CLI WINDOWS_CLI
set -uo pipefail

linux_cli="$1"
windows_cli="$2"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# The Windows build prints the paths it names in Windows' form, Z:\... as Wine shows the
# host's root; with "paths", what a command prints is compared with its paths in the Linux form.
unix_paths() {
    if [[ $1 == paths ]]; then
        sed -e 's/Z:\\\\/\//g' -e 's/Z:\\/\//g' -e 's/\\\\/\//g' -e 's/\\/\//g'
    else
        cat
    fi
}

# Runs one command line with each build, in a folder of each build's own when it writes
# (the folder name stands for it as WORK), and compares what they printed and wrote.
#   compare WHAT [paths] ARGUMENTS...
compare() {
    local what="$1"
    shift
    local form=exact
    if [[ $1 == paths ]]; then
        form=paths
        shift
    fi
    local side
    for side in linux windows; do
        rm -rf "$work/$side"
        mkdir -p "$work/$side/work"
        local args=("${@//WORK/$work/$side/work}")
        if [[ $side == linux ]]; then
            "$linux_cli" "${args[@]}" >"$work/$side.out" 2>"$work/$side.err" <"$work/input"
        else
            local windows_args=()
            for arg in "${args[@]}"; do
                [[ $arg == /* ]] && arg="Z:$arg"
                windows_args+=("$arg")
            done
            wine "$windows_cli" "${windows_args[@]}" 2>"$work/$side.err" <"$work/input" | unix_paths "$form" >"$work/$side.out"
        fi
        echo "exit ${PIPESTATUS[0]}" >>"$work/$side.out"
        sed -i "s#$work/$side/work#WORK#g" "$work/$side.out"
    done
    # Each command line here is one that works: two equal refusals prove nothing.
    if [[ $(tail -n 1 "$work/linux.out") != "exit 0" ]]; then
        echo "FAILED $what: the Linux build refused it"
        sed -n 1,5p "$work/linux.err"
        failures=$((failures + 1))
        return
    fi
    if ! cmp -s "$work/linux.out" "$work/windows.out"; then
        echo "FAILED $what: the two builds print different bytes"
        diff <(od -c "$work/linux.out") <(od -c "$work/windows.out") | head -n 20
        sed -n 1,5p "$work/windows.err"
        failures=$((failures + 1))
        return
    fi
    # Archives are compared by what they hold: each build's 7-Zip stamps its own.
    for side in linux windows; do
        find "$work/$side/work" -name '*.h5m' | while read -r archive; do
            mkdir -p "$archive.content"
            7z x -y -o"$archive.content" "$archive" >/dev/null
            rm "$archive"
        done
    done
    if ! diff -r "$work/linux/work" "$work/windows/work" >"$work/diff"; then
        echo "FAILED $what: the two builds write different files"
        head -n 20 "$work/diff"
        failures=$((failures + 1))
        return
    fi
    echo "same: $what"
}

program="$work/program"
cp -r "$repo/sample" "$program"
game="$work/game"
python3 "$repo/scripts/make-game.py" "$game" >/dev/null
: >"$work/input"

compare "list" --program-folder "$program" list creature --town Haven
compare "list of a game" --game "$game" --with-mods list artifact
compare "show" --program-folder "$program" show creature Haven/Peasant.xdb
compare "show --json" --game "$game" show hero-class HERO_CLASS_KNIGHT --json
compare "set" paths --program-folder "$program" --work-folder WORK set artifact SwordOfRuin.xdb price=12345 merchant=false
cat >"$work/input" <<'EOF'
creature Haven/Peasant.xdb attack=7 speed=5
creature Haven/Peasant.xdb hit-points=11
artifact SwordOfRuin.xdb price=999
spell Adventure_Spells/DimensionDoor.xdb mana=3
rune RuneOfCharge.(Spell).xdb mana=2 gold=100
hero-class HERO_CLASS_KNIGHT offence=11 luck=7
artifact-record SWORD_OF_RUINS price=1000
hero Haven/Duncan.(AdvMapHeroShared).xdb attack=5
building Haven/Dwelling_1/PeasantHut.xdb gold=250
EOF
compare "batch" paths --program-folder "$program" --work-folder WORK batch
: >"$work/input"
compare "set on a game" paths --game "$game" --work-folder WORK set creature Haven/Peasant.xdb attack=9
mkdir -p "$work/packed" && cp -r "$program/GameMechanics" "$program/MapObjects" "$work/packed/"
compare "pack" paths --program-folder "$program" --work-folder "$work/packed" pack --name Złoty --target WORK
compare "conflicts" --game "$game" conflicts
compare "conflicts --json" --game "$game" conflicts --json
compare "diff" paths --game "$game" diff Maps/ActiveMod.h5m
compare "diff --json" paths --game "$game" diff UserMODs/FutureMod.h5u --json
compare "diff --batch" paths --game "$game" --with-mods diff Maps/ActiveMod.h5m --batch

if ((failures)); then
    echo "$failures of the command lines print or write differently on Windows"
    exit 1
fi
echo "Every command line prints and writes the same bytes on Linux and on Windows."
