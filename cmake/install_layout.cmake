# Where `cmake --install` and the packages put things: the usual
# GNUInstallDirs folders under a prefix of the user's choice.

# The name of the packages, and of the documentation folder (a Debian
# package name has no capitals or underscores).
set(PACKAGE_NAME veduv-programs)

#
# On Windows there is no library search path to rely on: a program finds
# its DLL beside itself. So there the programs and orvexqt5.dll lie side by
# side at the top of the install (and of the .zip), the guides in doc/.
if(WIN32)
  set(CMAKE_INSTALL_BINDIR . CACHE PATH "Programs and DLLs")
  set(CMAKE_INSTALL_DOCDIR doc CACHE PATH "README and user guides")
else()
  set(CMAKE_INSTALL_DOCDIR share/doc/${PACKAGE_NAME} CACHE PATH
      "README and user guides")
endif()
include(GNUInstallDirs)

# orvexqt5 is gui_db_app's own library, which nothing else links: it lies
# in a folder of the package's own, out of the linker's search path, where
# Debian keeps a program's private libraries: in the library folder of the
# system's architecture (/usr/lib/x86_64-linux-gnu/veduv-programs/), also
# below a prefix for which GNUInstallDirs chose plain `lib`.
set(private_libdir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(private_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(INSTALL_PRIVATE_LIBDIR ${private_libdir}/${PACKAGE_NAME})

# The run path of an installed program that loads orvexqt5: that folder
# relative to the program, so the install can move as a whole.
file(RELATIVE_PATH INSTALL_BIN_TO_LIB
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${INSTALL_PRIVATE_LIBDIR})
set(INSTALL_PROGRAM_RUNPATH "$ORIGIN/${INSTALL_BIN_TO_LIB}")

# The recording orvexqt5 is for tests only: it is installed only on request
# (`cmake --install BUILD --component testing`), into a folder of its own
# because it has the same file name as the real library.
set(INSTALL_RECORDING_LIBDIR ${CMAKE_INSTALL_LIBDIR}/orvexqt5-recording)
