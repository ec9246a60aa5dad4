#!/usr/bin/env bash
# Builds, for 64-bit Windows with Debian's MinGW-w64, what the Windows build of Keldorian
# needs and Debian does not ship built for it: Qt (Core, Gui, Widgets, Test and the Windows
# and off-screen platforms), libzip, GoogleTest and 7-Zip's 7za.exe.
#
#   scripts/windows/dependencies.sh CACHE JOBS
#
# Each one is built once into CACHE/<name>-<key>, where the key is a hash of its source's
# version, its recipe below and the compiler's version: a folder is reused while all three
# stay the same, and a build that fails or is stopped leaves nothing that looks finished.
# Sources come from Debian's source packages, fetched with a source list and apt state kept
# in CACHE/apt, so the system's apt configuration stays as it is. Prints nothing on stdout
# but, at the end, one line per dependency: NAME=FOLDER.
set -euo pipefail

cache="$1"
jobs="$2"
triplet=x86_64-w64-mingw32
mkdir -p "$cache"
exec 3>&1 1>&2

fail() {
    echo "scripts/windows/dependencies.sh: $*" >&2
    exit 1
}

# The Debian 12 mirror the system's own sources use, for its deb-src line.
debian_mirror() {
    local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    local mirror=""
    for file in "${files[@]}"; do
        [[ -r $file ]] || continue
        if [[ $file == *.sources ]]; then
            mirror=$(awk -v RS= '/(^|\n)Suites:[^\n]*[ \t]bookworm([ \t]|\n|$)/ && /(^|\n)Components:[^\n]*main/ {
                         if (match($0, /(^|\n)URIs:[ \t]*[^ \t\n]+/)) { s = substr($0, RSTART, RLENGTH); sub(/.*URIs:[ \t]*/, "", s); print s; exit } }' "$file")
        else
            mirror=$(sed -E 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }')
        fi
        [[ -n $mirror ]] && break
    done
    echo "${mirror:-http://deb.debian.org/debian}"
}

apt_dir="$cache/apt"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=true")
# apt downloads as its own user, who cannot enter a cache under root's home.
[[ $(id -u) -ne 0 ]] || apt_options+=(-o "APT::Sandbox::User=root")
read_source_index() {
    mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    [[ -r $keyring ]] || fail "Debian's archive keyring $keyring is missing (package debian-archive-keyring)"
    local mirror
    mirror=$(debian_mirror)
    echo "deb-src [signed-by=$keyring] $mirror bookworm main" >"$apt_dir/sources.list"
    echo "Reading Debian's source index from $mirror"
    if ! apt-get "${apt_options[@]}" -q update >"$apt_dir/update.log" 2>&1; then
        cat "$apt_dir/update.log"
        # With an index read before, the sources it names are still those the cache was built from.
        compgen -G "$apt_dir/state/lists/*Sources*" >/dev/null || fail "cannot read Debian's source index (see above)"
        echo "Cannot read Debian's source index now; using the one read before."
    fi
}

# The version of a source package that Debian 12 offers now.
source_version() {
    local version
    version=$(apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }')
    [[ -n $version ]] || fail "Debian's source index has no package $1"
    echo "$version"
}

# Fetches and unpacks a source package into the folder $2, unless it is there.
unpack_source() {
    local package="$1" version="$2" folder="$3"
    [[ -f $folder/.unpacked ]] && return
    rm -rf "$folder" "$folder.download"
    mkdir -p "$folder.download"
    echo "Fetching the source of $package $version"
    (cd "$folder.download" && apt-get "${apt_options[@]}" -q --download-only source "$package=$version") \
        >"$folder.download/fetch.log" 2>&1 \
        || { cat "$folder.download/fetch.log"; fail "cannot fetch the source of $package $version"; }
    dpkg-source --no-check --skip-patches -x "$folder.download"/*.dsc "$folder.download/tree" >/dev/null \
        || fail "cannot unpack the source of $package $version"
    # Debian's own patches are for its Linux packages; the upstream source is what is built.
    mv "$folder.download/tree" "$folder"
    rm -rf "$folder.download"
    touch "$folder/.unpacked"
    # The sources of earlier versions are not built again.
    for old in "$src/$package"-*; do
        [[ $old == "$folder" ]] || rm -rf "$old"
    done
}

compiler_version="$($triplet-g++-posix --version | head -n1)"

# Builds the dependency $1 from the source $2 (a version and a tree) with the recipe build_$1
# and the patches scripts/windows/$1-*.patch it applies, which installs into the folder it is
# given; sets built[$1] to the folder. The folder counts
# as built once its mark is written: some of what is installed (pkg-config's files) names the
# folder, so it is built in place.
declare -A built
build() {
    local name="$1" version="$2" tree="$3"
    local key patched
    patched=$(cat "$patches/$name"-*.patch 2>/dev/null || true)
    key=$(printf '%s\n' "$version" "$compiler_version" "$(declare -f "build_$name")" ${patched:+"$patched"} \
              | sha256sum | cut -c1-12)
    local folder="$cache/$name-$key"
    if [[ ! -f $folder/.built ]]; then
        echo "Building $name $version for Windows (once; kept in $folder)"
        local started=$SECONDS
        rm -rf "$folder" "$cache/work/$name"
        mkdir -p "$cache/work/$name"
        ("build_$name" "$tree" "$folder" "$cache/work/$name") >"$cache/work/$name.log" 2>&1 \
            || { tail -n 60 "$cache/work/$name.log"; fail "building $name failed; the whole log is $cache/work/$name.log"; }
        touch "$folder/.built"
        rm -rf "$cache/work/$name"
        echo "Built $name in $((SECONDS - started)) s"
        # Earlier builds of the same dependency are not used again.
        for old in "$cache/$name"-*; do
            [[ $old == "$folder" ]] || rm -rf "$old"
        done
    fi
    built[$name]="$folder"
}

# Qt's modules the project uses, with the Windows platform (and style) plugin and the
# off-screen one the widget tests draw on. Two switches mend Debian's source: its repacked
# tree has no wintab (tablet events), and 6.4.2 cannot link qwindows.dll without DirectWrite 3.
# The patches (see each one's head) go into a copy, so the unpacked source stays as it came.
build_qt() {
    local tree="$1" out="$2" work="$3"
    cp -r "$tree" "$work/source"
    for patch in "$patches"/qt-*.patch; do
        [[ -e $patch ]] || continue
        patch -d "$work/source" -p1 --forward --batch <"$patch"
    done
    mkdir "$work/build"
    cd "$work/build"
    "$work/source/configure" -prefix "$out" -release -shared -opensource -confirm-license \
        -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests \
        -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-network -no-feature-printsupport \
        -no-feature-xml -no-feature-concurrent -no-feature-tabletevent -no-feature-directwrite3 \
        -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-doubleconversion \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    cmake --build . --parallel "$jobs"
    cmake --install .
}

build_libzip() {
    local tree="$1" out="$2" work="$3"
    cmake -S "$tree" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$out" -DBUILD_SHARED_LIBS=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
        -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
    cmake --build "$work" --parallel "$jobs"
    cmake --install "$work"
}

build_googletest() {
    local tree="$1" out="$2" work="$3"
    cmake -S "$tree" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$out" -Dgtest_disable_pthreads=OFF
    cmake --build "$work" --parallel "$jobs"
    cmake --install "$work"
}

# 7-Zip's stand-alone archiver, statically linked, so that it needs no DLL beside it.
build_7zip() {
    local tree="$1" out="$2" work="$3"
    cp -r "$tree" "$work/tree"
    cd "$work/tree/CPP/7zip/Bundles/Alone"
    make -f ../../cmpl_gcc.mak -j "$jobs" IS_MINGW=1 MSYSTEM=1 \
        CC="$triplet-gcc-posix" CXX="$triplet-g++-posix" RC="$triplet-windres"
    mkdir -p "$out/bin"
    cp b/*/7za.exe "$out/bin/7za.exe"
}

toolchain="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/mingw-w64.cmake"
patches="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$cache/src"
mkdir -p "$src"
read_source_index

qt_version=$(source_version qt6-base)
unpack_source qt6-base "$qt_version" "$src/qt6-base-$qt_version"
libzip_version=$(source_version libzip)
unpack_source libzip "$libzip_version" "$src/libzip-$libzip_version"
sevenzip_version=$(source_version 7zip)
unpack_source 7zip "$sevenzip_version" "$src/7zip-$sevenzip_version"
# GoogleTest's source comes with Debian's libgtest-dev.
googletest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)

build qt "$qt_version" "$src/qt6-base-$qt_version"
build libzip "$libzip_version" "$src/libzip-$libzip_version"
build googletest "$googletest_version" /usr/src/googletest
build 7zip "$sevenzip_version" "$src/7zip-$sevenzip_version"

for name in qt libzip googletest 7zip; do
    echo "$name=${built[$name]}" >&3
done
