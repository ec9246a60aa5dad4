#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and then either opens the editor on the
# program folder build/program ("run"; made from the sample when missing, and
# made again with --fresh) or runs every test ("test"); "windows" builds for Windows
# with MinGW-w64, runs every test under Wine and makes build-windows/Keldorian/.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
what="${1:-}"
option="${2:-}"
if ! [[ ($what == run && ($option == "" || $option == --fresh)) || (($what == test || $what == windows) && $option == "") ]]; then
    echo "usage: scripts/keldorian.sh run [--fresh] | test | windows" >&2
    exit 2
fi

packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libgl-dev libgtest-dev libgmock-dev libzip-dev zlib1g-dev p7zip-full fonts-dejavu-core)
# The cross compiler, zlib built for it, Wine (with its fonts) to run the tests, and what
# fetches and unpacks Debian's source packages of Qt, libzip and 7-Zip.
[[ $what != windows ]] || packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 fonts-wine dpkg-dev
                                     debian-archive-keyring python3)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [[ "$what" == windows ]]; then
    exec "$repo/scripts/windows/build.sh"
fi

# Optimised as a release is, without debug information, which costs a fifth of the compile
# time; a debugger build is one cmake call away (see the README).
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
if [[ "$what" == test ]]; then
    cmake --build "$repo/build"
    # Every test process has a home of its own, so they run side by side.
    exec ctest --test-dir "$repo/build" --output-on-failure --timeout 300 -j "$(nproc)"
fi
# The editor needs neither the tests nor anything built for them.
cmake --build "$repo/build" --target keldorian keldorian-cli english_captions

# One program folder for every run, so that the language, the game folder and
# the edits stay; it is copied from the sample whole or not at all.
program="$repo/build/program"
if [[ "$option" == --fresh ]]; then
    rm -rf "$program"
fi
if [[ ! -d "$program" ]]; then
    rm -rf "$program.new"
    cp -r "$repo/sample" "$program.new"
    mv "$program.new" "$program"
    echo "Made the program folder from the sample: $program"
fi
# The English captions as this checkout has them, fresh on every run; the
# language choice in Lang/lang.ini stays.
mkdir -p "$program/Lang"
rm -rf "$program/Lang/ENG.new"
cp -r "$repo/data/Lang/ENG" "$program/Lang/ENG.new"
rm -rf "$program/Lang/ENG"
mv "$program/Lang/ENG.new" "$program/Lang/ENG"
echo "Program folder: $program (scripts/keldorian.sh run --fresh makes it again from the sample)"
exec "$repo/build/bin/keldorian" "$program"
