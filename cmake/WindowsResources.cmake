# The Windows executable's resources: its icon and its version information (the project's
# version, description and the copyright line of LICENSE), compiled by the tool chain's
# resource compiler. Included by the top-level CMakeLists for a Windows build.
enable_language(RC)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE BRASSVANE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT BRASSVANE_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no copyright line for the version information")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/brassvane.rc.in
               ${CMAKE_BINARY_DIR}/brassvane.rc @ONLY)

add_library(brassvane_resources OBJECT ${CMAKE_BINARY_DIR}/brassvane.rc)
# The build cannot see which files an .rc names: a new icon must compile it again.
set_source_files_properties(${CMAKE_BINARY_DIR}/brassvane.rc PROPERTIES
  OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/windows/brassvane.ico)
# The compilers' options that the folder gives every target mean nothing to windres.
set_property(TARGET brassvane_resources PROPERTY COMPILE_OPTIONS "")
# windres looks for the files an .rc names in its include folders.
target_include_directories(brassvane_resources PRIVATE ${PROJECT_SOURCE_DIR}/cmake/windows)
target_sources(brassvane PRIVATE $<TARGET_OBJECTS:brassvane_resources>)
