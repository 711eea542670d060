# SPDX-License-Identifier: GPL-3.0-or-later
# window_data.json holds what the window and the web page both show and
# neither should keep a copy of: which control holds which quantity, the
# document each "Apuntes" item opens, the About text and the pattern of the
# announcement after "Calcular". The page's generator (web/make_page.py)
# reads the JSON; the window reads this header, written from it at
# configure time into the build folder as window_data.h:
#   window_data::kAbout, window_data::kAnnouncement     the two texts
#   window_data::document::<menu item>                  a document's file name
#   window_data::kRoles                                 {role, control} pairs
set(window_data_json ${CMAKE_CURRENT_SOURCE_DIR}/window_data.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${window_data_json})
file(READ ${window_data_json} window_data)

# A JSON string as a C++ string literal; the texts are UTF-8, as the sources.
function(window_data_literal variable value)
  if(value MATCHES "[\\\\\"\n\r\t]")
    message(FATAL_ERROR "window_data.json: no quotes, backslashes or line breaks in \"${value}\"")
  endif()
  set(${variable} "\"${value}\"" PARENT_SCOPE)
endfunction()

string(JSON about GET "${window_data}" about)
string(JSON announcement GET "${window_data}" announcement)
window_data_literal(about "${about}")
window_data_literal(announcement "${announcement}")

# One line for each member of a JSON object of window_data.json, FORMAT with
# <name> and <value> (a C++ string literal) put in.
function(window_data_lines variable object format)
  set(lines "")
  string(JSON count LENGTH "${window_data}" ${object})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${window_data}" ${object} ${i})
    string(JSON value GET "${window_data}" ${object} ${name})
    window_data_literal(value "${value}")
    string(REPLACE "<name>" "${name}" line "${format}")
    string(REPLACE "<value>" "${value}" line "${line}")
    string(APPEND lines "${line}\n")
  endforeach()
  set(${variable} "${lines}" PARENT_SCOPE)
endfunction()
window_data_lines(documents documents "inline constexpr char <name>[] = <value>;")
window_data_lines(roles roles "    {\"<name>\", <value>},")

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/window_data.h CONTENT [[
// Written by ui/window_data.cmake from ui/window_data.json: edit that file.
#pragma once

namespace conolux::window_data {

inline constexpr char kAbout[] = @about@;
inline constexpr char kAnnouncement[] = @announcement@;

// The file each "Apuntes" item opens, by the item's name in the form.
namespace document {
@documents@}  // namespace document

// Which control of the form holds which quantity.
struct Role {
  const char* role;
  const char* control;
};
inline constexpr Role kRoles[] = {
@roles@};

}  // namespace conolux::window_data
]] @ONLY)
