# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRASSVANE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRASSVANE_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BRASSVANE_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${BRASSVANE_MINGW_TRIPLE}-windres)

# Libraries come from the cross sysroot and from the utf8proc that
# scripts/build-utf8proc-mingw.sh cross-builds into build/mingw-deps; never from the host.
get_filename_component(_brassvane_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(BRASSVANE_MINGW_DEPS "${_brassvane_root}/build/mingw-deps" CACHE PATH
    "Prefix holding the cross-built utf8proc")
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BRASSVANE_MINGW_TRIPLE} "${BRASSVANE_MINGW_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${BRASSVANE_MINGW_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
