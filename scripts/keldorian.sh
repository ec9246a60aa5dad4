#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and then either opens the editor on a
# fresh copy of the sample program folder ("run") or runs every test ("test").
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
what="${1:-}"
if [[ "$what" != run && "$what" != test ]]; then
    echo "usage: scripts/keldorian.sh run|test" >&2
    exit 2
fi

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev p7zip-full fonts-dejavu-core)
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

cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$repo/build"

if [[ "$what" == test ]]; then
    exec ctest --test-dir "$repo/build" --output-on-failure --timeout 300
fi

# The editor works in its current directory, so give it a fresh program folder.
program="$(mktemp -d "${TMPDIR:-/tmp}/keldorian-sample.XXXXXX")"
cp -r "$repo/sample/." "$program/"
echo "Program folder: $program"
cd "$program"
exec "$repo/build/bin/keldorian"
