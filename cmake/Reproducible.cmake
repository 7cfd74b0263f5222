# Reproducible builds: two builds of one commit, from clones in different folders, give the
# same bytes. The folders must not reach the binaries (file names in assertions and debug
# information), and a Windows executable must carry no link time in its header.
add_compile_options(
  "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/="
  "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-Wl,--no-insert-timestamp)
endif()
