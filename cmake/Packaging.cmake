# Install rules and the Debian package. Included at the end of the top-level CMakeLists.
include(GNUInstallDirs)

install(TARGETS brassvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A console game's manual lives in section 6. Windows has no man, so the page stays behind.
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/man/brassvane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

set(CPACK_PACKAGE_NAME brassvane)
set(CPACK_PACKAGE_VENDOR "Brassvane maintainers")
set(CPACK_PACKAGE_CONTACT "Brassvane maintainers <maintainers@brassvane.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "satirical text adventure for the console")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player text adventure for the terminal: a crude, satirical game
about a rookie constable in a corrupt small-town police department. Thirty
working days of street fights, evidence-room deals and vice, told in coloured
text boxes. Nothing is saved.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

# DEB: Debian's own layout under /usr, whatever prefix `cmake --install` was given.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (package dpkg-dev) names the exact runtime libraries and their versions;
# without it the package still states which libraries it needs.
find_program(BRASSVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(BRASSVANE_DPKG_SHLIBDEPS)
# libedit is loaded at run time, so dpkg-shlibdeps does not see it: it is named here.
if(BRASSVANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libedit2")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libutf8proc2, libedit2")
endif()
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
