# The browser build: the game compiled to WebAssembly with a page around it, as a static site
# in ${CMAKE_BINARY_DIR}/site that any static file server can serve. Included by the
# top-level CMakeLists when the compiler is emscripten. Every file of the site is made in
# ${CMAKE_BINARY_DIR}/stage under its plain name first; the site is written from there last
# (cmake/WebSite.cmake), the scripts, styles and wasm under names that hold their hashes.
set(BRASSVANE_SITE ${CMAKE_BINARY_DIR}/site)
set(BRASSVANE_STAGE ${CMAKE_BINARY_DIR}/stage)
set(BRASSVANE_WEB_DIR ${PROJECT_SOURCE_DIR}/web)

# The same entry point as the terminal program's, in a target of its own that takes the page's
# link options instead of the native ones; the page is the platform's host under the console.
set_target_properties(brassvane PROPERTIES EXCLUDE_FROM_ALL ON)
# Compiled once for the two links below.
add_library(brassvane_web_main OBJECT src/main.cpp src/browser_widths.cpp)
target_link_libraries(brassvane_web_main PUBLIC brassvane_headquarters)
target_compile_options(brassvane_web_main PRIVATE ${BRASSVANE_WARNINGS})
add_executable(brassvane_web)
target_link_libraries(brassvane_web PRIVATE brassvane_web_main)
set_target_properties(brassvane_web PROPERTIES
  OUTPUT_NAME brassvane
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${BRASSVANE_STAGE})
set(BRASSVANE_WEB_LINK
  -sMODULARIZE -sEXPORT_NAME=createBrassvane
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH
  -sINITIAL_MEMORY=16MB
  -sFILESYSTEM=0
  # The page's Content-Security-Policy allows no eval; the wasm alone is compiled.
  -sDYNAMIC_EXECUTION=0
  --pre-js ${BRASSVANE_WEB_DIR}/environment.js)
# ASYNCIFY lets a read wait for the page's next line without blocking the browser, on any
# server: waiting in a worker instead needs shared memory, which browsers give only to pages
# served with cross-origin isolation headers. It makes only the functions that can be on the
# stack below a wait able to unwind and rewind it, not every one that calls through a pointer
# (an eighth of the wasm): the list is found in the same game linked without ASYNCIFY and with
# its functions' names (brassvane_web_paths), by cmake/asyncify_paths.py.
set(BRASSVANE_ASYNCIFY_LIST ${CMAKE_BINARY_DIR}/asyncify-paths.txt)
target_link_options(brassvane_web PRIVATE
  ${BRASSVANE_WEB_LINK}
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_IGNORE_INDIRECT
  -sASYNCIFY_ADD=@${BRASSVANE_ASYNCIFY_LIST})
set_property(TARGET brassvane_web APPEND PROPERTY LINK_DEPENDS
             ${BRASSVANE_WEB_DIR}/environment.js ${BRASSVANE_ASYNCIFY_LIST})

add_executable(brassvane_web_paths EXCLUDE_FROM_ALL)
target_link_libraries(brassvane_web_paths PRIVATE brassvane_web_main)
target_link_options(brassvane_web_paths PRIVATE ${BRASSVANE_WEB_LINK} --profiling-funcs)
set_target_properties(brassvane_web_paths PROPERTIES SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/paths)
set_property(TARGET brassvane_web_paths APPEND PROPERTY LINK_DEPENDS
             ${BRASSVANE_WEB_DIR}/environment.js)
find_program(BRASSVANE_WASM_DIS wasm-dis REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${BRASSVANE_ASYNCIFY_LIST}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/asyncify_paths.py ${BRASSVANE_WASM_DIS}
          $<TARGET_FILE:brassvane_web_paths> ${CMAKE_BINARY_DIR}/paths/brassvane_web_paths.wasm
          ${BRASSVANE_ASYNCIFY_LIST}
  DEPENDS brassvane_web_paths ${PROJECT_SOURCE_DIR}/cmake/asyncify_paths.py
  COMMENT "Finding the functions on a path to a wait for the page")
add_custom_target(brassvane_asyncify_list DEPENDS ${BRASSVANE_ASYNCIFY_LIST})
add_dependencies(brassvane_web brassvane_asyncify_list)

# What the page's scripts know of the game (the narration's kinds, the paste markers, the
# fewest columns and rows), printed by a program of the game's own headers, run under node at
# build time, into the site's facts.js: the page reads them from there and states none of them
# again.
add_executable(brassvane_page_facts src/page_facts.cpp)
target_link_libraries(brassvane_page_facts PRIVATE brassvane_headquarters)
target_compile_options(brassvane_page_facts PRIVATE ${BRASSVANE_WARNINGS})
# The wasm inside the script: node has a fetch of its own, which cannot read a file.
target_link_options(brassvane_page_facts PRIVATE -sENVIRONMENT=node -sSINGLE_FILE)
add_custom_command(
  OUTPUT ${BRASSVANE_STAGE}/facts.js
  COMMAND ${CMAKE_COMMAND} -DRUN=${CMAKE_CROSSCOMPILING_EMULATOR}
          -DPROGRAM=$<TARGET_FILE:brassvane_page_facts> -DOUT=${BRASSVANE_STAGE}/facts.js
          -P ${PROJECT_SOURCE_DIR}/cmake/WebFacts.cmake
  DEPENDS brassvane_page_facts ${PROJECT_SOURCE_DIR}/cmake/WebFacts.cmake
  COMMENT "Writing the page's facts from the game's C++")

# xterm.js and its WebGL renderer, exactly as the lockfile pins them, installed under the build tree
# with the client's cache there too.
set(BRASSVANE_NPM ${CMAKE_BINARY_DIR}/npm)
set(BRASSVANE_XTERM ${BRASSVANE_NPM}/node_modules/@xterm)
find_program(BRASSVANE_NPM_PROGRAM npm REQUIRED)
add_custom_command(
  OUTPUT ${BRASSVANE_NPM}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRASSVANE_NPM}
  COMMAND ${CMAKE_COMMAND} -E copy ${BRASSVANE_WEB_DIR}/package.json
          ${BRASSVANE_WEB_DIR}/package-lock.json ${BRASSVANE_WEB_DIR}/.npmrc ${BRASSVANE_NPM}
  COMMAND ${CMAKE_COMMAND} -E env npm_config_cache=${BRASSVANE_NPM}/cache
          npm_config_update_notifier=false
          ${BRASSVANE_NPM_PROGRAM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${BRASSVANE_NPM}
  DEPENDS ${BRASSVANE_WEB_DIR}/package.json ${BRASSVANE_WEB_DIR}/package-lock.json
  COMMENT "Installing xterm.js from the lockfile")

# The page's files, the terminal's from the lockfile, the facts and the licence, each in the
# stage under the name index.html gives it. The scripts, styles and wasm (the assets) get
# hashed names in the site; the others, which the page or the manifest name to the browser,
# keep theirs.
set(BRASSVANE_ASSETS boot.js page.css brassvane.wasm)
# The scripts the page runs after the terminal's, in their order, as one: game.js.
set(BRASSVANE_JOINED_FROM brassvane.js facts.js narration.js app.js)
set(BRASSVANE_PLAIN favicon.svg manifest.webmanifest LICENSE.txt)
set(BRASSVANE_STAGED ${BRASSVANE_STAGE}/facts.js)
foreach(file IN ITEMS index.html boot.js app.js narration.js page.css favicon.svg
                      manifest.webmanifest)
  list(APPEND BRASSVANE_STAGED ${BRASSVANE_STAGE}/${file})
  add_custom_command(OUTPUT ${BRASSVANE_STAGE}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${BRASSVANE_WEB_DIR}/${file} ${BRASSVANE_STAGE}/${file}
                     DEPENDS ${BRASSVANE_WEB_DIR}/${file})
endforeach()
foreach(file IN ITEMS xterm/lib/xterm.js xterm/css/xterm.css addon-webgl/lib/addon-webgl.js)
  get_filename_component(name ${file} NAME)
  list(APPEND BRASSVANE_STAGED ${BRASSVANE_STAGE}/vendor/${name})
  list(APPEND BRASSVANE_ASSETS vendor/${name})
  add_custom_command(OUTPUT ${BRASSVANE_STAGE}/vendor/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${BRASSVANE_XTERM}/${file} ${BRASSVANE_STAGE}/vendor/${name}
                     DEPENDS ${BRASSVANE_NPM}/node_modules/.package-lock.json)
endforeach()
# The page's footer links the licence the site is given under.
list(APPEND BRASSVANE_STAGED ${BRASSVANE_STAGE}/LICENSE.txt)
add_custom_command(OUTPUT ${BRASSVANE_STAGE}/LICENSE.txt
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${BRASSVANE_STAGE}/LICENSE.txt
                   DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# The site, written last from the stage with the service worker that keeps it for offline
# play: the worker lists the build's own files and names its cache after a hash of them all,
# so each build gets a cache of its own, and a file an older build left (a script the page
# no longer loads) is neither cached nor served. What the stage holds is all the writing
# needs (the lists below, the worker's template), so a copy of the stage makes a site too.
string(REPLACE ";" "," BRASSVANE_ASSETS "${BRASSVANE_ASSETS}")
string(REPLACE ";" "," BRASSVANE_PLAIN "${BRASSVANE_PLAIN}")
string(REPLACE ";" "," BRASSVANE_JOINED_FROM "${BRASSVANE_JOINED_FROM}")
file(CONFIGURE OUTPUT ${BRASSVANE_STAGE}/site-files.cmake
     CONTENT "set(ASSETS ${BRASSVANE_ASSETS})\nset(PLAIN ${BRASSVANE_PLAIN})\nset(JOINED game.js)\nset(JOINED_FROM ${BRASSVANE_JOINED_FROM})\n")
list(APPEND BRASSVANE_STAGED ${BRASSVANE_STAGE}/site-files.cmake ${BRASSVANE_STAGE}/sw.js)
add_custom_command(OUTPUT ${BRASSVANE_STAGE}/sw.js
                   COMMAND ${CMAKE_COMMAND} -E copy ${BRASSVANE_WEB_DIR}/sw.js ${BRASSVANE_STAGE}/sw.js
                   DEPENDS ${BRASSVANE_WEB_DIR}/sw.js)
# The stamp stands for the site, which is written only where it changes.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${BRASSVANE_STAGE} -DSITE=${BRASSVANE_SITE}
          -P ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS ${BRASSVANE_STAGED} brassvane_web ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
  COMMENT "Writing the site with its service worker for this build")
add_custom_target(brassvane_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp brassvane_web)
