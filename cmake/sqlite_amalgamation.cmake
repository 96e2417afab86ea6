# SQLite's single-file source (sqlite3.c and sqlite3.h), which the Win32
# orvexqt5.dll compiles in. scripts/windows/sqlite_source.sh makes it from Debian's
# source package and keeps it per Debian version in its cache folder,
# $SQLITE_CACHE_DIR or ~/.cache/veduv-sqlite; the newest one there is used
# unless ORVEXQT5_SQLITE_DIR names a folder, so a build by hand finds what
# the script made without being told.
# Sets SQLITE_AMALGAMATION_FOUND, SQLITE_AMALGAMATION_SUMMARY (where the
# source came from, or why there is none) and, when found, the object
# library `sqlite3_amalgamation`.
set(ORVEXQT5_SQLITE_DIR "" CACHE PATH
    "Folder holding sqlite3.c and sqlite3.h for the Win32 orvexqt5.dll (empty: the newest in scripts/windows/sqlite_source.sh's cache)")
# The SQLite of Debian 11, the oldest Debian release still given security
# fixes: an older source would miss fixes the DLL should not ship without.
set(SQLITE_MINIMUM_VERSION 3.34.1)

# scripts/windows/sqlite_source.sh's cache folder.
if(DEFINED ENV{SQLITE_CACHE_DIR} AND NOT "$ENV{SQLITE_CACHE_DIR}" STREQUAL "")
  set(sqlite_cache "$ENV{SQLITE_CACHE_DIR}")
else()
  set(sqlite_cache "$ENV{HOME}/.cache/veduv-sqlite")
endif()

set(sqlite_dir "${ORVEXQT5_SQLITE_DIR}")
if("${sqlite_dir}" STREQUAL "")
  # One folder per Debian version; the newest version wins.
  file(GLOB cached_sources LIST_DIRECTORIES false "${sqlite_cache}/*/sqlite3.c")
  if(cached_sources)
    list(SORT cached_sources COMPARE NATURAL ORDER DESCENDING)
    list(GET cached_sources 0 newest_source)
    get_filename_component(sqlite_dir ${newest_source} DIRECTORY)
  endif()
endif()

set(SQLITE_AMALGAMATION_FOUND OFF)
if("${sqlite_dir}" STREQUAL "")
  set(SQLITE_AMALGAMATION_SUMMARY
      "no SQLite source: ORVEXQT5_SQLITE_DIR is not set and ${sqlite_cache} holds none")
elseif(NOT EXISTS ${sqlite_dir}/sqlite3.h OR NOT EXISTS ${sqlite_dir}/sqlite3.c)
  set(SQLITE_AMALGAMATION_SUMMARY "no sqlite3.c and sqlite3.h in ${sqlite_dir}")
else()
  file(STRINGS ${sqlite_dir}/sqlite3.h version_line
       REGEX "^#define SQLITE_VERSION +\"[0-9.]+\"")
  string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" sqlite_version "${version_line}")
  set(origin "an unnamed source")
  if(EXISTS ${sqlite_dir}/ORIGIN)
    file(STRINGS ${sqlite_dir}/ORIGIN origin LIMIT_COUNT 1)
  endif()
  if(sqlite_version STREQUAL "" OR sqlite_version VERSION_LESS SQLITE_MINIMUM_VERSION)
    set(SQLITE_AMALGAMATION_SUMMARY "SQLite '${sqlite_version}' in ${sqlite_dir} is older than ${SQLITE_MINIMUM_VERSION}")
  else()
    set(SQLITE_AMALGAMATION_FOUND ON)
    set(SQLITE_AMALGAMATION_SUMMARY
        "SQLite ${sqlite_version} from ${origin} (${sqlite_dir})")
  endif()
endif()

if(SQLITE_AMALGAMATION_FOUND)
  # Compiled into the DLL and not exported: the DLL's only exports are the
  # twenty functions, which it marks for export itself. Nothing loads
  # extensions, and double-quoted strings are never taken for names.
  add_library(sqlite3_amalgamation OBJECT ${sqlite_dir}/sqlite3.c)
  target_include_directories(sqlite3_amalgamation SYSTEM PUBLIC ${sqlite_dir})
  target_compile_definitions(sqlite3_amalgamation PRIVATE
    SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
  # SQLite leaves a few parameters, functions and (with asserts off)
  # variables unused in this configuration; its code is not ours to change.
  target_compile_options(sqlite3_amalgamation PRIVATE
    -Wno-unused-parameter -Wno-unused-function -Wno-unused-but-set-variable)
endif()
