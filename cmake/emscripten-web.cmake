# The browser build with Debian's emscripten (package emscripten). utf8proc comes from
# scripts/build-utf8proc.sh, built for wasm into build/wasm-deps on the first configure.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

get_filename_component(_brassvane_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(BRASSVANE_WASM_DEPS "${_brassvane_root}/build/wasm-deps" CACHE PATH
    "Prefix holding utf8proc built for wasm")
# The toolchain file is read again for every compiler check; the library is built once.
if(NOT EXISTS "${BRASSVANE_WASM_DEPS}/lib/libutf8proc.a")
  execute_process(COMMAND bash "${_brassvane_root}/scripts/build-utf8proc.sh" wasm
                  RESULT_VARIABLE _brassvane_utf8proc)
  if(NOT _brassvane_utf8proc EQUAL 0)
    message(FATAL_ERROR "utf8proc could not be built for wasm")
  endif()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${BRASSVANE_WASM_DEPS}")
