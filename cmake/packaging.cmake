# Release packages of what `cmake --install` puts in place, made by CPack
# from the same build (scripts/package.sh runs it):
#   Linux     NAME-VERSION-Linux.tar.gz and NAME_VERSION_ARCH.deb
#   Windows   NAME-VERSION-win32.zip or NAME-VERSION-win64.zip, by the
#             target's pointer size
# Only the default install goes in: the recording library and the test
# programs stay out.
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "vEduv")
set(CPACK_PACKAGE_CONTACT "vEduv maintainers <maintainers@veduv.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "tiny Prolog runtime, a GUI database program and a console demo")
set(CPACK_PACKAGE_DESCRIPTION "prolog_runtime answers Prolog queries typed at its prompt; gui_db_app opens a window and a SQLite database through the orvexqt5 library it ships with; console_demo writes a fixed text.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# The packages carry the programs without their debugging information.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME})
  set(CPACK_GENERATOR TGZ DEB)
endif()
set(CPACK_PACKAGE_FILE_NAME
    ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
include(cmake/debian.cmake)
# The run-time dependencies are worked out from the binaries by
# dpkg-shlibdeps (Qt 5 Widgets and SQL, the C and C++ libraries).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(ORVEXQT5_WINDOW_LIBRARY STREQUAL "qt")
  # Qt loads its SQLite driver as a plugin at run time, so no binary links
  # it and dpkg-shlibdeps cannot see it: the one dependency named by hand.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt5sql5-sqlite)
endif()
# prolog_runtime loads libedit for line editing at a terminal when it is
# there, and reads the terminal's own line input when it is not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libedit2)

# A release build's packages are reproducible (cmake/release_build.cmake):
# CPack takes its time stamps from SOURCE_DATE_EPOCH, set here to the last
# commit's time unless the environment sets it, and rewrites its archives
# in a fixed order once they are made.
if(RELEASE_BUILD AND NOT RELEASE_SOURCE_DATE_EPOCH STREQUAL "")
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_source_date.cmake)
  file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @RELEASE_SOURCE_DATE_EPOCH@)
endif()
]])
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible_package.cmake)
  set(CPACK_REPRODUCIBLE_ARCHIVE ${PROJECT_SOURCE_DIR}/packaging/reproducible_archive.sh)
endif()

include(CPack)
include(cmake/msi.cmake)
