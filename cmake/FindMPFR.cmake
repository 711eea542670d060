# SPDX-License-Identifier: GPL-3.0-or-later
# MPFR and the GMP it is built on, as one imported target:
#   find_package(MPFR REQUIRED)
#   target_link_libraries(program PRIVATE MPFR::MPFR)
# Searched in the usual places and, for the cross builds, under
# CMAKE_FIND_ROOT_PATH (the MinGW and WebAssembly builds of GMP and MPFR).
# Sets MPFR_FOUND and MPFR_LIBRARY (the library file, for messages). The
# target is global: calc/ finds it, tools/ links it too.
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR REQUIRED_VARS MPFR_LIBRARY GMP_LIBRARY MPFR_INCLUDE_DIR)

if(MPFR_FOUND AND NOT TARGET MPFR::MPFR)
  add_library(MPFR::GMP UNKNOWN IMPORTED GLOBAL)
  set_target_properties(MPFR::GMP PROPERTIES IMPORTED_LOCATION "${GMP_LIBRARY}")
  add_library(MPFR::MPFR UNKNOWN IMPORTED GLOBAL)
  # MPFR before GMP on the link line: a static MPFR needs GMP after it.
  set_target_properties(MPFR::MPFR PROPERTIES
    IMPORTED_LOCATION "${MPFR_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES MPFR::GMP)
endif()
mark_as_advanced(MPFR_INCLUDE_DIR MPFR_LIBRARY GMP_LIBRARY)
