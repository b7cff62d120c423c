# The Windows packages: orvitel-<version>-win64.zip with the program, the
# tools, a settings file of every key at its default and a read-me, all in
# the zip's root, and beside it orvitel-<version>-win64.msi, a per-user
# installer of the same files (packaging/make-msi.cmake). Made by "cpack" in
# the windows build tree (scripts/package.sh).
install(TARGETS orvitel orvitel-srt orvitel-track orvitel-nmea RUNTIME DESTINATION .)
# Windows text: the settings file is kept in the repository as it ships (code
# page 1251, CR LF); the read-me gets its CR LF here.
configure_file(${PROJECT_SOURCE_DIR}/packaging/ReadMe.txt.in ${PROJECT_BINARY_DIR}/ReadMe.txt
  @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/GpsSettings.ini ${PROJECT_BINARY_DIR}/ReadMe.txt
  DESTINATION .)

# Packing builds nothing: scripts/package.sh builds the four programs first,
# so that a package needs no test build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME orvitel)
set(CPACK_PACKAGE_FILE_NAME "orvitel-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/make-msi.cmake)
include(CPack)
