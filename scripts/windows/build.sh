#!/usr/bin/env bash
# The Windows build, cross-compiled with MinGW-w64 (scripts/keldorian.sh windows calls this
# once the Debian packages are in): builds the dependencies once into a cache outside the
# clone, builds the project into build-windows/, runs every test under Wine and lays out
# build-windows/Keldorian/, the folder a player unpacks and runs.
#
# KELDORIAN_JOBS (default: the number of processors) says how many compilers run at once,
# KELDORIAN_MINGW_CACHE (default: ~/.cache/keldorian/mingw) where the dependencies are kept.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${KELDORIAN_JOBS:-$(nproc)}"
cache="${KELDORIAN_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/keldorian/mingw}"
build="$repo/build-windows"
started=$SECONDS

declare -A dependency
while IFS='=' read -r name folder; do
    dependency[$name]="$folder"
done < <("$repo/scripts/windows/dependencies.sh" "$cache" "$jobs")
for name in qt libzip googletest 7zip; do
    [[ -n ${dependency[$name]:-} ]] || { echo "scripts/windows/build.sh: no $name was built" >&2; exit 1; }
done

# A Wine of the build's own, so that nothing the tests do reaches the user's ~/.wine; no
# desktop menu entries, and no offer to install Mono or Gecko.
export WINEPREFIX="$build/wine"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Windows gives a process no home of its own: in this Wine, the Documents and both AppData folders
# follow KELDORIAN_TEST_HOME, which each test sets to a folder of its own (tests/support/OwnHome).
export KELDORIAN_TEST_HOME="Z:${build//\//\\}\\test-home"
# The marker names the user folders set up, so that a prefix made with fewer is made again.
user_folders='Personal=Documents AppData=AppData\Roaming Local AppData=AppData\Local'
if [[ $(cat "$WINEPREFIX/.keldorian" 2>/dev/null) != "$user_folders" ]]; then
    echo "Making the Wine prefix $WINEPREFIX"
    mkdir -p "$build"
    rm -rf "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
    for folder in 'Personal=Documents' 'AppData=AppData\Roaming' 'Local AppData=AppData\Local'; do
        wine reg add "$shell_folders" /v "${folder%%=*}" /t REG_EXPAND_SZ /d "%KELDORIAN_TEST_HOME%\\${folder#*=}" /f \
            >"$build/wine-setup.log" 2>&1 || { cat "$build/wine-setup.log"; echo "scripts/windows/build.sh: cannot set up Wine's user folders" >&2; exit 1; }
    done
    wineserver -w
    echo "$user_folders" >"$WINEPREFIX/.keldorian"
fi
# Wine links the user's folders (Documents, Desktop, ...) to the Unix home; here they are
# folders of the prefix, which nothing of the user's is in.
for link in "$WINEPREFIX/drive_c/users/$(id -un)"/*; do
    if [[ -L $link ]]; then
        rm "$link"
        mkdir "$link"
    fi
done

# The Linux command line, for the test that compares what the two builds write.
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
cmake --build "$repo/build" --parallel "$jobs" --target keldorian-cli

prefix="${dependency[qt]};${dependency[libzip]};${dependency[googletest]}"
# CMake keeps where it found each package: a build configured with other dependency folders
# (a Qt built again) is configured afresh, or it would link and copy the old ones.
fresh=()
if [[ -f $build/CMakeCache.txt ]] \
    && ! { grep -qxF "KELDORIAN_MINGW_PREFIX:UNINITIALIZED=$prefix" "$build/CMakeCache.txt" \
           && grep -qxF "Qt6_DIR:PATH=${dependency[qt]}/lib/cmake/Qt6" "$build/CMakeCache.txt"; }; then
    fresh=(--fresh)
fi
cmake "${fresh[@]}" -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" "-DKELDORIAN_MINGW_PREFIX=$prefix" \
    -DKELDORIAN_ARCHIVER="${dependency[7zip]}/bin/7za.exe" -DKELDORIAN_LINUX_CLI="$repo/build/bin/keldorian-cli"
cmake --build "$build" --parallel "$jobs"

# Every test under Wine, each in a process of its own. A test there waits on Wine's server far
# more than it computes: four at a time per compiler allowed take a quarter of the time of one.
# The first Wines to start, finding none running, start Wine's server and its services, and
# the first to make a window (any Qt program) starts the desktop's process: each can hold that
# test's output open while any test runs, so that ctest waits for it to the time-out. The
# server, its services and the desktop (rundll32 makes a window and ends) are started here,
# apart from every test's output, serve all the tests, and are stopped when they are done.
wineserver -k 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
wine rundll32.exe </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
# A test that fails is run once more before it counts: with dozens of Wines at once on a loaded
# machine, a CLI run has been seen to end without a word, once in hundreds, and never again on
# its own. One that fails twice fails the build, and every failure is printed.
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$((jobs * 4))" --repeat until-pass:2
wineserver -k
trap - EXIT

# The shipping folder, made whole or not at all.
rm -rf "$build/Keldorian.new"
cmake --install "$build" --prefix "$build/Keldorian.new" >/dev/null
# Without their symbols the libraries take half the room (libstdc++ alone 20 MB less).
find "$build/Keldorian.new" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
rm -rf "$build/Keldorian"
mv "$build/Keldorian.new" "$build/Keldorian"
wineserver -w
echo "The Windows build: $build/Keldorian ($(du -sh "$build/Keldorian" | cut -f1)), made in $((SECONDS - started)) s"
