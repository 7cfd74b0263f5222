# Finds libedit's header, histedit.h: the game loads the library itself when the player types
# at a terminal (libedit2 at run time).
find_path(Libedit_INCLUDE_DIR NAMES histedit.h)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libedit REQUIRED_VARS Libedit_INCLUDE_DIR)
mark_as_advanced(Libedit_INCLUDE_DIR)
