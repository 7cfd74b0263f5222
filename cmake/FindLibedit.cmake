# Finds libedit's header, histedit.h: the game loads the library itself when the player types
# at a terminal (libedit2 at run time).
find_path(Libedit_INCLUDE_DIR NAMES histedit.h)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libedit REQUIRED_VARS Libedit_INCLUDE_DIR)
if(Libedit_FOUND AND NOT TARGET Libedit::Header)
  add_library(Libedit::Header INTERFACE IMPORTED)
  set_target_properties(Libedit::Header PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${Libedit_INCLUDE_DIR}")
endif()
mark_as_advanced(Libedit_INCLUDE_DIR)
