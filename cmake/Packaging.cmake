# Install rules and the release packages: the Debian package (target `deb`) and, in the
# Windows build, the zip (target `zip`). Included at the end of the top-level CMakeLists.
include(GNUInstallDirs)

# `cmake --install` keeps the prefix's own layout (bin/, share/man/man6, share/doc/brassvane);
# the Debian package puts the game where Debian puts games, /usr/games.
install(TARGETS brassvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A console game's manual lives in section 6. Windows has no man, so the page stays behind.
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/man/brassvane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

if(WIN32)
  set(BRASSVANE_UTF8PROC_LICENSE "${BRASSVANE_MINGW_DEPS}/share/doc/utf8proc/LICENSE.md" CACHE FILEPATH
      "utf8proc's licence, shipped beside the executable that links it")
  set(BRASSVANE_ZIP "${CMAKE_BINARY_DIR}/brassvane-${PROJECT_VERSION}-windows-x86_64.zip")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/README.txt.in
                 ${CMAKE_BINARY_DIR}/zip/README.txt @ONLY NEWLINE_STYLE CRLF)
  add_custom_target(zip
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/package-zip.sh $<TARGET_FILE:brassvane>
            ${BRASSVANE_UTF8PROC_LICENSE} ${CMAKE_BINARY_DIR}/zip/README.txt ${BRASSVANE_ZIP}
    DEPENDS brassvane
    COMMENT "Windows zip: ${BRASSVANE_ZIP}"
    VERBATIM)
else()
  set(DEB_PACKAGE brassvane)
  set(DEB_MAINTAINER "Brassvane maintainers <maintainers@brassvane.invalid>")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/deb/control.in ${CMAKE_BINARY_DIR}/deb/control.in
                 @ONLY)
  add_custom_target(deb
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/package-deb.sh ${CMAKE_BINARY_DIR}
            $<TARGET_FILE:brassvane>
    DEPENDS brassvane
    COMMENT "Debian package in ${CMAKE_BINARY_DIR}"
    VERBATIM)
endif()
