# The browser build: the game compiled to WebAssembly with a page around it, as a static site
# in ${CMAKE_BINARY_DIR}/site that any static file server can serve. Included by the
# top-level CMakeLists when the compiler is emscripten.
set(BRASSVANE_SITE ${CMAKE_BINARY_DIR}/site)
set(BRASSVANE_WEB_DIR ${PROJECT_SOURCE_DIR}/web)

# The same entry point as the terminal program's, in a target of its own that takes the page's
# link options instead of the native ones; the page is the platform's host under the console.
set_target_properties(brassvane PROPERTIES EXCLUDE_FROM_ALL ON)
add_executable(brassvane_web src/main.cpp src/browser_widths.cpp)
target_link_libraries(brassvane_web PRIVATE brassvane_headquarters)
target_compile_options(brassvane_web PRIVATE ${BRASSVANE_WARNINGS})
set_target_properties(brassvane_web PROPERTIES
  OUTPUT_NAME brassvane
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${BRASSVANE_SITE})
# ASYNCIFY lets a read wait for the page's next line without blocking the browser, on any
# server: waiting in a worker instead needs shared memory, which browsers give only to pages
# served with cross-origin isolation headers.
target_link_options(brassvane_web PRIVATE
  -sASYNCIFY
  -sMODULARIZE -sEXPORT_NAME=createBrassvane
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH
  -sINITIAL_MEMORY=16MB
  -sASYNCIFY_STACK_SIZE=65536
  -sFILESYSTEM=0
  # The page's Content-Security-Policy allows no eval; the wasm alone is compiled.
  -sDYNAMIC_EXECUTION=0
  --pre-js ${BRASSVANE_WEB_DIR}/environment.js)
set_property(TARGET brassvane_web APPEND PROPERTY LINK_DEPENDS ${BRASSVANE_WEB_DIR}/environment.js)

# What the page's scripts know of the game (the narration's kinds, the paste markers, the default
# size), printed by a program of the game's own headers, run under node at build time, into the
# site's facts.js: the page reads them from there and states none of them again.
add_executable(brassvane_page_facts src/page_facts.cpp)
target_link_libraries(brassvane_page_facts PRIVATE brassvane_headquarters)
target_compile_options(brassvane_page_facts PRIVATE ${BRASSVANE_WARNINGS})
# The wasm inside the script: node has a fetch of its own, which cannot read a file.
target_link_options(brassvane_page_facts PRIVATE -sENVIRONMENT=node -sSINGLE_FILE)
add_custom_command(
  OUTPUT ${BRASSVANE_SITE}/facts.js
  COMMAND ${CMAKE_COMMAND} -DRUN=${CMAKE_CROSSCOMPILING_EMULATOR}
          -DPROGRAM=$<TARGET_FILE:brassvane_page_facts> -DOUT=${BRASSVANE_SITE}/facts.js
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

set(BRASSVANE_PAGE_FILES index.html boot.js app.js narration.js page.css favicon.svg
                         manifest.webmanifest)
set(BRASSVANE_SITE_FILES)
foreach(file IN LISTS BRASSVANE_PAGE_FILES)
  list(APPEND BRASSVANE_SITE_FILES ${BRASSVANE_SITE}/${file})
  add_custom_command(OUTPUT ${BRASSVANE_SITE}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${BRASSVANE_WEB_DIR}/${file} ${BRASSVANE_SITE}/${file}
                     DEPENDS ${BRASSVANE_WEB_DIR}/${file})
endforeach()
set(BRASSVANE_VENDOR_FILES xterm/lib/xterm.js xterm/css/xterm.css addon-webgl/lib/addon-webgl.js)
foreach(file IN LISTS BRASSVANE_VENDOR_FILES)
  get_filename_component(name ${file} NAME)
  list(APPEND BRASSVANE_SITE_FILES ${BRASSVANE_SITE}/vendor/${name})
  add_custom_command(OUTPUT ${BRASSVANE_SITE}/vendor/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${BRASSVANE_XTERM}/${file} ${BRASSVANE_SITE}/vendor/${name}
                     DEPENDS ${BRASSVANE_NPM}/node_modules/.package-lock.json)
endforeach()
list(APPEND BRASSVANE_SITE_FILES ${BRASSVANE_SITE}/facts.js)
# The page's footer links the licence the site is given under.
list(APPEND BRASSVANE_SITE_FILES ${BRASSVANE_SITE}/LICENSE.txt)
add_custom_command(OUTPUT ${BRASSVANE_SITE}/LICENSE.txt
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${BRASSVANE_SITE}/LICENSE.txt
                   DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# The service worker that keeps the site for offline play, written last: it lists every other
# file and names its cache after a hash of them all, so each build gets a cache of its own.
# The list is the build's own, not what the folder holds: a file an older build left there
# (a script the page no longer loads) is neither cached nor served.
set(BRASSVANE_SITE_LISTED brassvane.js brassvane.wasm)
foreach(file IN LISTS BRASSVANE_SITE_FILES)
  file(RELATIVE_PATH name ${BRASSVANE_SITE} ${file})
  list(APPEND BRASSVANE_SITE_LISTED ${name})
endforeach()
string(REPLACE ";" "," BRASSVANE_SITE_LISTED "${BRASSVANE_SITE_LISTED}")
add_custom_command(
  OUTPUT ${BRASSVANE_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${BRASSVANE_SITE} -DFILES=${BRASSVANE_SITE_LISTED}
          -DTEMPLATE=${BRASSVANE_WEB_DIR}/sw.js
          -P ${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  DEPENDS ${BRASSVANE_SITE_FILES} brassvane_web ${BRASSVANE_WEB_DIR}/sw.js
          ${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  COMMENT "Writing the service worker for this build")
add_custom_target(brassvane_site ALL DEPENDS ${BRASSVANE_SITE_FILES} ${BRASSVANE_SITE}/sw.js
                                             brassvane_web)
