# SQLite's single-file source (sqlite3.c and sqlite3.h), which the Win32
# orvexqt5.dll compiles in. scripts/sqlite_source.sh makes it from Debian's
# source package and scripts/windows.sh passes its folder here; a build
# without it makes the recording library as orvexqt5.dll instead.
# Sets SQLITE_AMALGAMATION_FOUND and, when found, the object library
# `sqlite3_amalgamation` and SQLITE_AMALGAMATION_SUMMARY (where it came
# from, for the one line the build prints).
set(ORVEXQT5_SQLITE_DIR "" CACHE PATH
    "Folder holding sqlite3.c and sqlite3.h for the Win32 orvexqt5.dll")
# The SQLite of Debian 11, the oldest Debian release still given security
# fixes: an older source would miss fixes the DLL should not ship without.
set(SQLITE_MINIMUM_VERSION 3.34.1)

set(SQLITE_AMALGAMATION_FOUND OFF)
set(sqlite_header ${ORVEXQT5_SQLITE_DIR}/sqlite3.h)
if(ORVEXQT5_SQLITE_DIR STREQUAL "")
  set(SQLITE_AMALGAMATION_SUMMARY "no SQLite source (ORVEXQT5_SQLITE_DIR is not set; scripts/sqlite_source.sh makes one)")
elseif(NOT EXISTS ${sqlite_header} OR NOT EXISTS ${ORVEXQT5_SQLITE_DIR}/sqlite3.c)
  set(SQLITE_AMALGAMATION_SUMMARY "no sqlite3.c and sqlite3.h in ${ORVEXQT5_SQLITE_DIR}")
else()
  file(STRINGS ${sqlite_header} version_line
       REGEX "^#define SQLITE_VERSION +\"[0-9.]+\"")
  string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" sqlite_version "${version_line}")
  set(origin "an unnamed source")
  if(EXISTS ${ORVEXQT5_SQLITE_DIR}/ORIGIN)
    file(STRINGS ${ORVEXQT5_SQLITE_DIR}/ORIGIN origin LIMIT_COUNT 1)
  endif()
  if(sqlite_version STREQUAL "" OR sqlite_version VERSION_LESS SQLITE_MINIMUM_VERSION)
    set(SQLITE_AMALGAMATION_SUMMARY "SQLite '${sqlite_version}' in ${ORVEXQT5_SQLITE_DIR} is older than ${SQLITE_MINIMUM_VERSION}")
  else()
    set(SQLITE_AMALGAMATION_FOUND ON)
    set(SQLITE_AMALGAMATION_SUMMARY
        "SQLite ${sqlite_version} from ${origin} (${ORVEXQT5_SQLITE_DIR})")
  endif()
endif()

if(SQLITE_AMALGAMATION_FOUND)
  # Compiled into the DLL and not exported: the DLL's only exports are the
  # twenty functions, which it marks for export itself. Nothing loads
  # extensions, and double-quoted strings are never taken for names.
  add_library(sqlite3_amalgamation OBJECT ${ORVEXQT5_SQLITE_DIR}/sqlite3.c)
  target_include_directories(sqlite3_amalgamation SYSTEM PUBLIC ${ORVEXQT5_SQLITE_DIR})
  target_compile_definitions(sqlite3_amalgamation PRIVATE
    SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
  # SQLite leaves a few parameters, functions and (with asserts off)
  # variables unused in this configuration; its code is not ours to change.
  target_compile_options(sqlite3_amalgamation PRIVATE
    -Wno-unused-parameter -Wno-unused-function -Wno-unused-but-set-variable)
endif()
