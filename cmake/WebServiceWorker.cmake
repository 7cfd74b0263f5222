# Writes SITE/sw.js from TEMPLATE: @BUILD_ID@ becomes a hash of every file of the site and
# @FILES@ their list, so the worker's bytes, and with them its cache's name, change with any
# file a build changes. FILES is the site's files, comma-separated, relative to SITE; any
# other file in SITE is one an older build left and is removed, so that the folder is the
# site to copy. Run with cmake -P after all other files of the site are in place.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" files "${FILES}")
list(SORT files)
file(GLOB_RECURSE present RELATIVE ${SITE} ${SITE}/*)
foreach(file IN LISTS present)
  if(NOT file STREQUAL "sw.js" AND NOT file IN_LIST files)
    file(REMOVE ${SITE}/${file})
  endif()
endforeach()
set(hashes "")
set(listed "  './',\n")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${hash} ${file}\n")
  string(APPEND listed "  './${file}',\n")
endforeach()
string(SHA256 BUILD_ID "${hashes}")
string(SUBSTRING ${BUILD_ID} 0 16 BUILD_ID)
set(FILES "${listed}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
