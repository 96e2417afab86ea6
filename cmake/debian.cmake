# What a Debian package holds besides the programs (packaging/debian/): the
# copyright file in its machine-readable form, the changelog compressed as
# Debian compresses it, lintian's overrides and the package's long
# description. The copyright
# and changelog are installed into the documentation folder of every Linux
# install, so the tar.gz carries them too.
if(WIN32)
  return()
endif()

set(DEBIAN_FILES ${PROJECT_SOURCE_DIR}/packaging/debian)

# gzip -9n: the smallest file, and no name or time stamp in it, so the
# same changelog always makes the same bytes.
add_custom_command(OUTPUT changelog.gz
  COMMAND gzip -9n -c ${DEBIAN_FILES}/changelog > changelog.gz
  DEPENDS ${DEBIAN_FILES}/changelog)
add_custom_target(debian_changelog ALL DEPENDS changelog.gz)
install(FILES ${DEBIAN_FILES}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT docs)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT docs OPTIONAL)

# lintian's notes on what it would report wrongly, where it looks for them.
install(FILES ${DEBIAN_FILES}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PACKAGE_NAME}
        COMPONENT docs)

file(READ ${DEBIAN_FILES}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
