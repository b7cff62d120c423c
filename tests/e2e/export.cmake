# Export of day files as GPX and CSV through orvitel-track, checked with the
# GPX 1.1 schema, GPSBabel and gpxpy on the host (the Windows build's tool
# runs under Wine and writes the files they read).
if(WIN32)
  set(export_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(export_runner "")
endif()
# Debian ships the GPX 1.1 schema with pytrainer.
set(ORVITEL_GPX_SCHEMA /usr/share/pytrainer/schemas/Topografix_gpx11.xsd
  CACHE FILEPATH "The GPX 1.1 schema the export is validated against")
add_test(NAME e2e_export_gpx_csv
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/export.sh $<TARGET_FILE:orvitel-track>
    ${ORVITEL_GPX_SCHEMA} ${export_runner})
