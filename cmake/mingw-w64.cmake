# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which
# std::thread needs) and runs what it builds, the tests among them, under Wine.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         "-DKELDORIAN_MINGW_PREFIX=<the folders of Qt, libzip and GoogleTest built for MinGW>"
#
# (scripts/keldorian.sh windows builds them and calls this.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

# The prefix is handed on to the compiler checks that try_compile runs in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELDORIAN_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${KELDORIAN_MINGW_PREFIX})
set(CMAKE_PREFIX_PATH ${KELDORIAN_MINGW_PREFIX})
# Programs run here (Qt's moc and rcc come from the host's Qt); libraries and headers are
# the Windows ones only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config finds the Windows libzip and zlib, never the host's.
set(pkg_config_folders /usr/${triplet}/lib/pkgconfig)
foreach(prefix ${KELDORIAN_MINGW_PREFIX})
  list(APPEND pkg_config_folders ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pkg_config_folders "${pkg_config_folders}")
set(ENV{PKG_CONFIG_LIBDIR} ${pkg_config_folders})
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
