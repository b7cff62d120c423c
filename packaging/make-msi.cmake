# Makes the Windows installer, orvitel-<version>-win64.msi, from the files of
# the zip, so that both packages hold the same bytes. cpack runs it once the
# zip is made (CPACK_POST_BUILD_SCRIPTS) and puts the installer beside the
# zip; by hand, from a folder holding the zip's files:
#   cmake -DMSI_FILES=DIR -DMSI_VERSION=x.y.z -DMSI_OUTPUT=FILE.msi -P make-msi.cmake
# Needs wixl and msibuild (Debian packages wixl and msitools).
cmake_minimum_required(VERSION 3.25)

# The settings component: msidbComponentAttributesPermanent (0x10), so that an
# uninstall leaves the user's settings, and
# msidbComponentAttributesNeverOverwrite (0x80), so that an install over an
# existing file (an upgrade, a reinstall) keeps it. wixl has no attribute for
# either.
set(settings_component_attributes 144)

foreach(tool wixl msibuild)
  find_program(msi_${tool} ${tool})
  if(NOT msi_${tool})
    message(FATAL_ERROR "${tool} is missing; scripts/setup.sh installs it")
  endif()
endforeach()

set(msi_work "")
if(CPACK_PACKAGE_FILES)
  list(FILTER CPACK_PACKAGE_FILES INCLUDE REGEX "\\.zip$")
  list(GET CPACK_PACKAGE_FILES 0 zip)
  # The zip is still in cpack's own folder; both end up in the package folder.
  get_filename_component(name "${zip}" NAME_WLE)
  set(MSI_OUTPUT "${CPACK_PACKAGE_DIRECTORY}/${name}.msi")
  set(MSI_VERSION "${CPACK_PACKAGE_VERSION}")
  set(msi_work "${CPACK_TOPLEVEL_DIRECTORY}/msi")
  file(REMOVE_RECURSE "${msi_work}")
  file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${msi_work}")
  set(MSI_FILES "${msi_work}")
endif()
foreach(var MSI_FILES MSI_VERSION MSI_OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "make-msi.cmake: ${var} is not set")
  endif()
endforeach()
# Windows Installer versions: major and minor up to 255, build up to 65535;
# the next build bounds the versions an install replaces.
if(NOT MSI_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$"
    OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER_EQUAL 65535)
  message(FATAL_ERROR "make-msi.cmake: version '${MSI_VERSION}' is not x.y.z (x and y up to 255, z below 65535)")
endif()
math(EXPR next_build "${CMAKE_MATCH_3} + 1")
set(next_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_build}")

# wixl takes every source path relative to the folder it runs in, the icon
# (for the list of installed programs; not installed) too.
file(REAL_PATH "${MSI_FILES}" files_dir)
cmake_path(ABSOLUTE_PATH MSI_OUTPUT NORMALIZE)
cmake_path(GET MSI_OUTPUT PARENT_PATH output_dir)
file(MAKE_DIRECTORY "${output_dir}")
file(REAL_PATH "${CMAKE_CURRENT_LIST_DIR}/../src/platform/win32/resources/orvitel.ico" icon)
cmake_path(RELATIVE_PATH icon BASE_DIRECTORY "${files_dir}")
file(REMOVE "${MSI_OUTPUT}")
execute_process(
  COMMAND "${msi_wixl}" --arch x64 -D "Version=${MSI_VERSION}"
    -D "NextVersion=${next_version}" -D "Icon=${icon}" -o "${MSI_OUTPUT}"
    "${CMAKE_CURRENT_LIST_DIR}/orvitel.wxs"
  WORKING_DIRECTORY "${files_dir}"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS "${MSI_OUTPUT}")
  file(REMOVE "${MSI_OUTPUT}")
  message(FATAL_ERROR "wixl failed (${status}): ${errors}")
endif()
execute_process(
  COMMAND "${msi_msibuild}" "${MSI_OUTPUT}" -q
    "UPDATE `Component` SET `Attributes` = ${settings_component_attributes} WHERE `Component` = 'Settings'"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${MSI_OUTPUT}")
  message(FATAL_ERROR "msibuild failed (${status}): ${errors}")
endif()
if(msi_work)
  file(REMOVE_RECURSE "${msi_work}")
endif()
message(STATUS "Windows installer: ${MSI_OUTPUT}")
