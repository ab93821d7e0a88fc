# Writes the AppStream metainfo from quoravel.metainfo.xml.in. The product's web page and the
# screenshots are named only when the build is given their addresses: software centres and
# `appstreamcli validate` fetch every address the file names, so none may be a placeholder.
# The build include()s this file; the install test also runs it as a script, to see the
# screenshots part that a build without their address leaves out:
#   cmake -DOUTPUT=FILE -DAPP_ID=ID [-DHOMEPAGE=URL] [-DSCREENSHOTS_URL=URL] -P metainfo.cmake
function(quoravel_metainfo output app_id homepage screenshots_url)
  set(here "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  set(QUORAVEL_APP_ID "${app_id}")
  set(QUORAVEL_METAINFO_HOMEPAGE "")
  if(homepage)
    set(QUORAVEL_METAINFO_HOMEPAGE "  <url type=\"homepage\">${homepage}</url>\n")
  endif()
  set(QUORAVEL_METAINFO_SCREENSHOTS "")
  if(screenshots_url)
    set(QUORAVEL_SCREENSHOTS_URL "${screenshots_url}")
    file(READ "${here}/quoravel.screenshots.xml.in" screenshots)
    string(CONFIGURE "${screenshots}" QUORAVEL_METAINFO_SCREENSHOTS @ONLY)
  endif()
  configure_file("${here}/quoravel.metainfo.xml.in" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  quoravel_metainfo("${OUTPUT}" "${APP_ID}" "${HOMEPAGE}" "${SCREENSHOTS_URL}")
endif()
