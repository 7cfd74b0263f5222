# The game's libraries, one per layer, each linked only to the layers it names below it:
#
#   base <- text <- editor <- console <- locations <- headquarters <- the program
#   base <- text <- platform <- console
#   base <- state <- locations
#
# Each layer is the folder of src/ of its name.
#
# base holds what both the console kit and the state need and does no I/O, so that the state, which
# only counts, links neither the console kit nor the platform. text measures what the kit and the
# line editor both show (cells, graphemes, the printable form of a typed text), so that the
# editor, which the kit's reads drive, needs nothing of the kit; the page's host uses it to hand
# its terminal nothing but UTF-8.
#
# A layer's headers are reachable only through its own include root, a folder in the build
# tree that holds nothing but a link to that layer's sources; a library sees its own root and
# those of the layers it links. So an include that points up names a header that is not on
# the path, and the build stops there.

# Where the bytes come from and go to: each system's one host over its own primitives. The
# line editor knows no system: the kit drives it over the host.
if(WIN32)
  set(BRASSVANE_PLATFORM_SOURCES src/platform/windows_console.cpp)
  set(BRASSVANE_PLATFORM_LIBRARIES)
elseif(EMSCRIPTEN)
  set(BRASSVANE_PLATFORM_SOURCES src/platform/browser_page.cpp)
  set(BRASSVANE_PLATFORM_LIBRARIES)
else()
  set(BRASSVANE_PLATFORM_SOURCES src/platform/posix_terminal.cpp src/platform/posix_streams.cpp)
  set(BRASSVANE_PLATFORM_LIBRARIES)
endif()
set(BRASSVANE_CONSOLE_SOURCES
    src/console/box.cpp
    src/console/color.cpp
    src/console/console.cpp
    src/console/input.cpp
    src/console/join.cpp
    src/console/output.cpp
    src/console/random.cpp
    src/console/recent_boxes.cpp
    src/console/standard_input.cpp
    src/console/wrap.cpp)
set(BRASSVANE_TEXT_SOURCES
    src/text/printable.cpp
    src/text/text.cpp)
set(BRASSVANE_EDITOR_SOURCES
    src/editor/edit_commands.cpp
    src/editor/edit_history.cpp
    src/editor/edit_kills.cpp
    src/editor/edit_model.cpp
    src/editor/edit_search.cpp
    src/editor/edit_undo.cpp
    src/editor/edit_words.cpp
    src/editor/history.cpp
    src/editor/history_words.cpp
    src/editor/key_bindings.cpp
    src/editor/key_decoder.cpp
    src/editor/key_sequences.cpp
    src/editor/kill_ring.cpp
    src/editor/line_editor.cpp
    src/editor/line_view.cpp
    src/editor/text_search.cpp
    src/editor/undo_list.cpp)
set(BRASSVANE_STATE_SOURCES
    src/state/game_state.cpp)
set(BRASSVANE_LOCATIONS_SOURCES
    src/locations/break_room.cpp
    src/locations/dialogue.cpp
    src/locations/doctors_office.cpp
    src/locations/property_room.cpp
    src/locations/purchase.cpp
    src/locations/random_events.cpp
    src/locations/red_room.cpp
    src/locations/street.cpp)
set(BRASSVANE_HEADQUARTERS_SOURCES
    src/headquarters/clock_out.cpp
    src/headquarters/game_over.cpp
    src/headquarters/main_menu.cpp
    src/headquarters/start_up.cpp)

# The include root of one source folder: <build>/layers/<folder>/<folder> -> src/<folder>.
function(brassvane_include_root folder out)
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  set(link ${root}/${folder})
  set(target ${PROJECT_SOURCE_DIR}/src/${folder})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(NOT current STREQUAL target)
      file(REMOVE ${link})  # a build folder kept from a clone that has moved
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${target} ${link} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# What each layer links besides the libraries of its own: the layers right below it.
set(BRASSVANE_PLATFORM_BELOW text base)
set(BRASSVANE_TEXT_BELOW base)
set(BRASSVANE_EDITOR_BELOW text base)
set(BRASSVANE_CONSOLE_BELOW platform editor text base)
set(BRASSVANE_STATE_BELOW base)
set(BRASSVANE_LOCATIONS_BELOW console state)
set(BRASSVANE_HEADQUARTERS_BELOW locations)

# Defines the libraries, named brassvane_<layer><suffix>, compiled with the warnings and any
# further options given. base is headers alone.
function(brassvane_layers suffix)
  brassvane_include_root(base base_root)
  add_library(brassvane_base${suffix} INTERFACE)
  target_include_directories(brassvane_base${suffix} INTERFACE ${base_root})
  foreach(layer platform text editor console state locations headquarters)
    string(TOUPPER ${layer} upper)
    set(target brassvane_${layer}${suffix})
    list(TRANSFORM BRASSVANE_${upper}_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    add_library(${target} STATIC ${sources})
    brassvane_include_root(${layer} root)
    target_include_directories(${target} PUBLIC ${root})
    target_compile_options(${target} PRIVATE ${BRASSVANE_WARNINGS} ${ARGN})
    foreach(under IN LISTS BRASSVANE_${upper}_BELOW)
      target_link_libraries(${target} PUBLIC brassvane_${under}${suffix})
    endforeach()
    if(layer STREQUAL "platform")
      target_link_libraries(${target} PUBLIC ${BRASSVANE_PLATFORM_LIBRARIES})
    elseif(layer STREQUAL "text")
      target_link_libraries(${target} PUBLIC Utf8proc::Utf8proc)
    endif()
  endforeach()
endfunction()
