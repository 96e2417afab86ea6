# Makes the Windows installer of a Windows build from its install in STAGE
# (`cmake --install`): writes the WiX source that puts every file below
# STAGE into a folder of its own under Program Files, gives the windowed
# program a Start-menu entry and replaces any older version of the same bit
# width, then packs it with wixl into DIST/NAME-VERSION-winBITS.msi.
# Usage: cmake -DSETTINGS=BUILD/msi_settings.cmake -DSTAGE=DIR -DDIST=DIR
#              [-DMSI_VERSION=X.Y.Z] -P cmake/make_msi.cmake
# Every GUID but the product's own is the same each time the same file is
# packed, so Windows Installer sees the same components in every version.
cmake_minimum_required(VERSION 3.20)
include(${SETTINGS})

# Fixed for good: an installer with the same upgrade code replaces the
# installed version. One per bit width, since both can be installed at once.
set(UPGRADE_CODE_32 A8F5B799-8909-4546-A091-791A30CFC174)
set(UPGRADE_CODE_64 DCF5462C-325D-4FFE-8712-FAD2E9A3D3DF)
# The name space of the component GUIDs, which are SHA-1 name-based UUIDs
# of the bit width and the file's path in the install.
set(COMPONENT_GUID_NAMESPACE FE3A3545-33CC-419F-A674-36DD8A1D458C)

if(MSI_BITS EQUAL 64)
  set(program_files ProgramFiles64Folder)
  set(win64 yes)
  set(wixl_arch x64)
else()
  set(program_files ProgramFilesFolder)
  set(win64 no)
  set(wixl_arch x86)
endif()

function(xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An identifier for the path REL (relative to STAGE) of kind PREFIX: WiX
# identifiers allow letters, digits, `_` and `.` only, at most 72 long.
function(wix_id prefix rel out)
  string(SHA1 hash "${rel}")
  string(SUBSTRING ${hash} 0 24 hash)
  set(${out} ${prefix}_${hash} PARENT_SCOPE)
endfunction()

set(components "")

# Sets `folder_xml` to the elements of the folder REL below STAGE (REL empty
# for STAGE itself), in name order: a Component per file, a Directory per
# subfolder; and adds the components' identifiers to `components`.
function(add_folder rel indent)
  set(folder "${STAGE}")
  if(rel)
    string(APPEND folder "/${rel}")
  endif()
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*")
  list(SORT entries)
  set(text "")
  foreach(name IN LISTS entries)
    set(path "${name}")
    if(rel)
      set(path "${rel}/${name}")
    endif()
    xml_escape("${name}" xml_name)
    xml_escape("${path}" xml_source)
    if(IS_DIRECTORY "${STAGE}/${path}")
      wix_id(d "${path}" dir_id)
      add_folder("${path}" "${indent}  ")
      string(APPEND text "${indent}<Directory Id=\"${dir_id}\" Name=\"${xml_name}\">\n"
                         "${folder_xml}${indent}</Directory>\n")
    else()
      wix_id(c "${path}" component_id)
      wix_id(f "${path}" file_id)
      string(UUID guid NAMESPACE ${COMPONENT_GUID_NAMESPACE}
             NAME "win${MSI_BITS}/${path}" TYPE SHA1 UPPER)
      string(APPEND text
        "${indent}<Component Id=\"${component_id}\" Guid=\"${guid}\" Win64=\"${win64}\">\n"
        "${indent}  <File Id=\"${file_id}\" Name=\"${xml_name}\" Source=\"${xml_source}\" KeyPath=\"yes\"/>\n"
        "${indent}</Component>\n")
      list(APPEND components ${component_id})
    endif()
  endforeach()
  set(folder_xml "${text}" PARENT_SCOPE)
  set(components "${components}" PARENT_SCOPE)
endfunction()

add_folder("" "          ")
if(NOT EXISTS "${STAGE}/${MSI_START_MENU_PROGRAM}")
  message(FATAL_ERROR "${STAGE} has no ${MSI_START_MENU_PROGRAM} for the Start menu")
endif()

set(component_refs "")
foreach(id IN LISTS components)
  string(APPEND component_refs "      <ComponentRef Id=\"${id}\"/>\n")
endforeach()
string(UUID start_menu_guid NAMESPACE ${COMPONENT_GUID_NAMESPACE}
       NAME "win${MSI_BITS}/start menu" TYPE SHA1 UPPER)
xml_escape("${MSI_PRODUCT_NAME}" product_name)
xml_escape("${MSI_MANUFACTURER}" manufacturer)
xml_escape("${MSI_DESCRIPTION}" description)
xml_escape("${MSI_START_MENU_DESCRIPTION}" shortcut_description)
string(REGEX REPLACE "\\.exe$" "" shortcut_name "${MSI_START_MENU_PROGRAM}")

# The shortcut starts the program in the user's Documents folder, where it
# may make its files; the registry value is the shortcut's key path, since
# a shortcut is no file Windows Installer can look for.
# The source lies beside STAGE, which must stay as installed.
set(wxs "${STAGE}.wxs")
file(WRITE "${wxs}" "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"*\" Name=\"${product_name}\" Manufacturer=\"${manufacturer}\"
           Version=\"${MSI_VERSION}\" Language=\"1033\" Codepage=\"1252\"
           UpgradeCode=\"${UPGRADE_CODE_${MSI_BITS}}\">
    <Package InstallerVersion=\"200\" Compressed=\"yes\" InstallScope=\"perMachine\"
             Description=\"${description}\" Manufacturer=\"${manufacturer}\"/>
    <Media Id=\"1\" Cabinet=\"files.cab\" EmbedCab=\"yes\"/>
    <MajorUpgrade DowngradeErrorMessage=\"A newer version of [ProductName] is already installed.\"/>
    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
      <Directory Id=\"${program_files}\">
        <Directory Id=\"INSTALLDIR\" Name=\"${MSI_PACKAGE_NAME}\">
${folder_xml}        </Directory>
      </Directory>
      <Directory Id=\"PersonalFolder\"/>
      <Directory Id=\"ProgramMenuFolder\">
        <Directory Id=\"ProgramMenuDir\" Name=\"${product_name}\">
          <Component Id=\"StartMenu\" Guid=\"${start_menu_guid}\" Win64=\"${win64}\">
            <Shortcut Id=\"StartMenuShortcut\" Name=\"${shortcut_name}\"
                      Description=\"${shortcut_description}\"
                      Target=\"[INSTALLDIR]${MSI_START_MENU_PROGRAM}\"
                      WorkingDirectory=\"PersonalFolder\"/>
            <RemoveFolder Id=\"ProgramMenuDir\" On=\"uninstall\"/>
            <RegistryValue Root=\"HKCU\" Key=\"Software\\${manufacturer}\\${MSI_PACKAGE_NAME}\"
                           Name=\"StartMenu\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id=\"Complete\" Level=\"1\">
${component_refs}      <ComponentRef Id=\"StartMenu\"/>
    </Feature>
  </Product>
</Wix>
")

# wixl finds each file by its path in the install, relative to where it runs.
set(msi "${DIST}/${MSI_PACKAGE_NAME}-${MSI_VERSION}-win${MSI_BITS}.msi")
execute_process(COMMAND wixl -a ${wixl_arch} -o "${msi}" "${wxs}"
                WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "wixl could not make ${msi}")
endif()
