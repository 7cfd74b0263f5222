# Writes SITE/sw.js from TEMPLATE: @BUILD_ID@ becomes a hash of every file of the site and
# @FILES@ their list, so the worker's bytes, and with them its cache's name, change with any
# file a build changes. Run with cmake -P after all other files of the site are in place.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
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
