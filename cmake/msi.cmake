# The Windows installer (.msi) of a Windows build, which scripts/windows/msi.sh
# makes with wixl from this build's default install. This writes what the
# installer takes from the project into BUILD/msi_settings.cmake, for
# cmake/msi_wxs.cmake, which lists the installed files.
if(NOT WIN32)
  return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(msi_bits 64)
else()
  set(msi_bits 32)
endif()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/msi_settings.cmake @ONLY CONTENT [[
# Written by cmake/msi.cmake when the build was configured.
set(MSI_PACKAGE_NAME "@PACKAGE_NAME@")
set(MSI_PRODUCT_NAME "@CPACK_PACKAGE_VENDOR@ programs")
set(MSI_MANUFACTURER "@CPACK_PACKAGE_VENDOR@")
set(MSI_DESCRIPTION "@CPACK_PACKAGE_DESCRIPTION_SUMMARY@")
set(MSI_BITS @msi_bits@)
if(NOT DEFINED MSI_VERSION)
  set(MSI_VERSION @PROJECT_VERSION@)
endif()
# The windowed program, which gets a Start-menu entry; the console programs
# are started from a console.
set(MSI_START_MENU_PROGRAM gui_db_app.exe)
set(MSI_START_MENU_DESCRIPTION "Opens, commits and closes a SQLite database in a window")
]])
