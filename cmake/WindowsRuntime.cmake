# What the two programs need beside them on Windows: the Qt libraries with the platform and
# style plugins, libzip with zlib, the compiler's runtime libraries and 7-Zip's archiver. They
# are copied beside the built programs (so that the tests run as a user's copy does, with no
# library path of their own) and installed with them, which makes the folder a player unpacks.

set(KELDORIAN_ARCHIVER "" CACHE FILEPATH "7-Zip's command-line archiver for Windows, shipped as 7z.exe")

# The runtime libraries of the compiler, found where the compiler finds them.
set(compiler_runtime)
foreach(library libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}")
    # The compiler names a library it does not know by its bare name; MinGW's thread library
    # lies in the target's own folder.
    find_file(found_${library} ${library} PATHS ${CMAKE_FIND_ROOT_PATH} PATH_SUFFIXES bin lib
              NO_CMAKE_FIND_ROOT_PATH NO_CACHE REQUIRED)
    set(found ${found_${library}})
  endif()
  list(APPEND compiler_runtime ${found})
endforeach()

# libzip and the zlib it is linked to.
foreach(library libzip zlib1)
  find_file(${library}_dll ${library}.dll PATHS ${CMAKE_FIND_ROOT_PATH} PATH_SUFFIXES bin lib
            NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endforeach()

set(libraries ${compiler_runtime} ${libzip_dll} ${zlib1_dll})
foreach(module Core Gui Widgets)
  list(APPEND libraries $<TARGET_FILE:Qt6::${module}>)
endforeach()

# Plugins in the folders Qt looks for beside the program. The off-screen platform and Qt Test
# are for the tests, which draw no window.
set(plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll)
get_target_property(core_library Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_plugins ${core_library}/../../plugins ABSOLUTE)

set(copies)
set(stamp ${CMAKE_BINARY_DIR}/windows_runtime.stamp)
foreach(plugin ${plugins} platforms/qoffscreen.dll)
  get_filename_component(folder ${plugin} DIRECTORY)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_plugins}/${plugin}
                             ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder})
endforeach()
if(KELDORIAN_ARCHIVER)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KELDORIAN_ARCHIVER}
                             ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/7z.exe)
endif()
add_custom_command(OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${libraries} $<TARGET_FILE:Qt6::Test> ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  ${copies}
  COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
  DEPENDS ${libraries} ${KELDORIAN_ARCHIVER}
  COMMENT "Copying the Windows runtime beside the programs")
add_custom_target(windows_runtime ALL DEPENDS ${stamp})

# The shipping folder: everything at its top, as Windows programs are laid out.
install(FILES ${libraries} DESTINATION .)
foreach(plugin ${plugins})
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${qt_plugins}/${plugin} DESTINATION ${folder})
endforeach()
if(KELDORIAN_ARCHIVER)
  install(PROGRAMS ${KELDORIAN_ARCHIVER} DESTINATION . RENAME 7z.exe)
endif()
# Qt's own dialogs in Polish, where the host has Qt's translations.
find_file(polish_qt_translation qtbase_pl.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH NO_CACHE)
if(polish_qt_translation)
  install(FILES ${polish_qt_translation} DESTINATION translations)
endif()
install(FILES data/windows/README.txt DESTINATION .)
# Qt's paths (its translations among them) from the program's own folder.
install(FILES data/windows/qt.conf DESTINATION .)
