# Writes the site, SITE, from the build's files in STAGE, so that a browser never puts two
# builds together: every script, style sheet and the wasm (ASSETS) goes into SITE/assets under
# a name that holds a hash of its bytes, so a changed file is a new name and a name is only
# ever one content (served as immutable); index.html, copied with those names in place of
# the plain ones, is the one page that names them; PLAIN (the icon, the manifest, the licence)
# keep their names. STAGE/sw.js becomes SITE/sw.js, the service worker, with @BUILD_ID@ a hash
# of every file of the site and @ASSETS@ and @PAGES@ their lists. STAGE/site-files.cmake sets
# ASSETS and PLAIN, comma-separated paths relative to STAGE, and JOINED, the one script made
# of the scripts JOINED_FROM, in order: each script the page asks for is one more request,
# which through the service worker is one more wait before the page can run. Any other file
# in SITE is one an older build left and is removed, so that the folder is the site to copy.
#
#   cmake -DSTAGE=... -DSITE=... -P WebSite.cmake
cmake_minimum_required(VERSION 3.25)
include(${STAGE}/site-files.cmake)
string(REPLACE "," ";" assets "${ASSETS}")
string(REPLACE "," ";" plain "${PLAIN}")

file(READ ${STAGE}/index.html page)
file(MAKE_DIRECTORY ${SITE}/assets)

# The joined script, made beside the site's files and hashed as the stage's are. A strict
# script keeps its strictness and its own scope in a function of its own; the others (the
# game's glue) run as they are, at the top, where they define what the next ones use.
string(REPLACE "," ";" joined_from "${JOINED_FROM}")
set(joined "")
foreach(file IN LISTS joined_from)
  file(READ ${STAGE}/${file} text)
  if(text MATCHES "^'use strict';")
    set(text "(function () {\n${text}\n})();")
  endif()
  string(APPEND joined "${text}\n")
endforeach()
set(joined_source ${SITE}/assets/.${JOINED}.part)
file(WRITE ${joined_source} "${joined}")
list(APPEND assets ${JOINED})

set(written index.html sw.js)
set(hashes "")
set(asset_list "")
foreach(file IN LISTS assets)
  set(source ${STAGE}/${file})
  if(file STREQUAL JOINED)
    set(source ${joined_source})
  endif()
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 12 short)
  get_filename_component(stem ${file} NAME_WLE)
  get_filename_component(extension ${file} LAST_EXT)
  set(name assets/${stem}.${short}${extension})
  if(name IN_LIST written)
    message(FATAL_ERROR "two files of the site would be ${name}")
  endif()
  file(COPY_FILE ${source} ${SITE}/${name} ONLY_IF_DIFFERENT)
  string(FIND "${page}" "\"${file}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html does not name ${file}")
  endif()
  string(REPLACE "\"${file}\"" "\"${name}\"" page "${page}")
  list(APPEND written ${name})
  string(APPEND hashes "${hash} ${name}\n")
  string(APPEND asset_list "  './${name}',\n")
endforeach()
set(page_list "  './',\n  './index.html',\n")
foreach(file IN LISTS plain)
  file(COPY_FILE ${STAGE}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
  file(SHA256 ${SITE}/${file} hash)
  list(APPEND written ${file})
  string(APPEND hashes "${hash} ${file}\n")
  string(APPEND page_list "  './${file}',\n")
endforeach()
# Every file the page names is one of the site's.
string(REGEX MATCHALL "(src|href|data-[a-z]+)=\"[^\"#:]+\"" named "${page}")
foreach(reference IN LISTS named)
  string(REGEX REPLACE "^[^\"]*\"([^\"]*)\"$" "\\1" path "${reference}")
  if(NOT path IN_LIST written)
    message(FATAL_ERROR "index.html names ${path}, which the site does not hold")
  endif()
endforeach()
file(WRITE ${SITE}/index.html.part "${page}")
file(COPY_FILE ${SITE}/index.html.part ${SITE}/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/index.html.part ${joined_source})
file(SHA256 ${SITE}/index.html hash)
string(APPEND hashes "${hash} index.html\n")

file(GLOB_RECURSE present RELATIVE ${SITE} ${SITE}/*)
foreach(file IN LISTS present)
  if(NOT file IN_LIST written)
    file(REMOVE ${SITE}/${file})
  endif()
endforeach()
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SITE} ${SITE}/*)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE inside ${SITE}/${folder}/*)
  if(IS_DIRECTORY ${SITE}/${folder} AND NOT inside)
    file(REMOVE_RECURSE ${SITE}/${folder})
  endif()
endforeach()

string(SHA256 BUILD_ID "${hashes}")
string(SUBSTRING ${BUILD_ID} 0 16 BUILD_ID)
set(ASSETS "${asset_list}")
set(PAGES "${page_list}")
configure_file(${STAGE}/sw.js ${SITE}/sw.js @ONLY)
