# Run by CPack once the packages of a release build are made
# (CPACK_POST_BUILD_SCRIPTS, cmake/packaging.cmake): rewrites each archive
# with its members in name order, fixed owners and the time stamps of
# SOURCE_DATE_EPOCH (packaging/reproducible_archive.sh). The .deb needs
# nothing more: CPack writes its members in name order, owned by root, at
# SOURCE_DATE_EPOCH.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.(tar\\.gz|zip)$")
    execute_process(COMMAND bash ${CPACK_REPRODUCIBLE_ARCHIVE} ${package}
                            $ENV{SOURCE_DATE_EPOCH}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not rewrite ${package} reproducibly")
    endif()
  endif()
endforeach()
