# How the release packages are built (RELEASE_BUILD, the `release` presets):
#   1. Hardened as Debian builds its packages: the flags that
#      `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives on
#      amd64 (fortified functions, the stack protector, a read-only
#      relocation table bound at start, a position-independent program).
#      They apply to ELF builds only; a Windows build takes the rest.
#   2. Reproducible: the same commit makes the same bytes in any folder at
#      any time. The source and build folders are mapped out of the
#      binaries and their debug data; a Windows image carries no link time;
#      every time stamp in a package is SOURCE_DATE_EPOCH, the last
#      commit's time unless the environment sets it (cmake/packaging.cmake
#      hands it to CPack), and the archives are rewritten with their members
#      in name order and fixed owners (packaging/reproducible_archive.sh).
#   3. Few build steps: each target's sources are compiled as one unit
#      (a unity build), except where files keep helpers of the same name
#      (the runtime's core opts out).
#   4. The build folder's programs carry the install's run path, so that
#      the installed files need no rewriting, which would leave the build
#      folder's length in them.
option(RELEASE_BUILD "Build as the release packages are: hardened and reproducible" OFF)
if(NOT RELEASE_BUILD)
  return()
endif()

# Mapped in this order so that the build folder, which may lie inside the
# source folder, gets its own name: the last map that matches wins.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(RELEASE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE RELEASE_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(RELEASE_SOURCE_DATE_EPOCH STREQUAL "")
  message(WARNING "Neither SOURCE_DATE_EPOCH nor git gives the last commit's time: "
                  "the packages carry the time they are made")
endif()

if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
  return()
endif()
if(EMSCRIPTEN)
  return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions(_FORTIFY_SOURCE=2)
add_link_options(LINKER:-z,relro LINKER:-z,now)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_UNITY_BUILD ON)
include(CheckPIESupported)
check_pie_supported()

# What Debian's packaging strips besides the symbols: the compiler's
# .comment and the .note section (lintian's binary-has-unneeded-section).
# CPack and `cmake --install --strip` run CMAKE_STRIP on each program and
# library; this wrapper adds those sections to what it removes.
set(strip_for_release ${PROJECT_BINARY_DIR}/strip_for_release)
file(CONFIGURE OUTPUT ${strip_for_release} @ONLY CONTENT [[
#!/bin/sh
exec "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note "$@"
]])
file(CHMOD ${strip_for_release} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_STRIP ${strip_for_release})
