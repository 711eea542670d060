# SPDX-License-Identifier: GPL-3.0-or-later
# Every ctest name starts with the top folder it belongs to ("calc.",
# "ui.", "app."...), so that `ctest -R '^calc\.'` runs one layer and a
# failure names where to look. A folder's CMakeLists registers its tests
# through these two, and the prefix follows from where it is called:
#   conolux_discover_tests(calc_tests DISCOVERY_TIMEOUT 120)
#       GoogleTest's cases, as calc.Suite.Case
#   conolux_add_test(install COMMAND bash install_test.sh ...)
#       one command, as app.install (set_tests_properties takes that full
#       name, and fails on a name without its folder)
function(conolux_test_prefix variable)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  set(${variable} "${folder}." PARENT_SCOPE)
endfunction()

function(conolux_discover_tests target)
  conolux_test_prefix(prefix)
  gtest_discover_tests(${target} TEST_PREFIX "${prefix}" ${ARGN})
endfunction()

function(conolux_add_test name)
  conolux_test_prefix(prefix)
  add_test(NAME ${prefix}${name} ${ARGN})
endfunction()
