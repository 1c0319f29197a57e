# Writes MENU_SOURCE: a C++ file whose ZbMenuDescription() returns the lines
# of MENU_TEXT as a null-ended table of C strings.
#
# The text is escaped as a whole (backslashes first, then quotes) and every
# line end becomes the end of one string literal, so lines keep every byte,
# including semicolons and brackets that a CMake list would take apart.
file(READ "${MENU_TEXT}" text)
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
# One line end closes the last line; it does not start an empty one.
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" "\",\n    \"" text "${text}")

set(out "// Generated from liskavor.mnu by embed_menu.cmake; edit the .mnu file.\n")
string(APPEND out "#include \"app/menu/menudesc.h\"\n\n")
string(APPEND out "namespace liskavor {\n\n")
string(APPEND out "namespace {\n\n")
string(APPEND out "const char* const kMenuLines[] = {\n    \"${text}\",\n    nullptr};\n\n")
string(APPEND out "}  // namespace\n\n")
string(APPEND out "const char* const* ZbMenuDescription() { return kMenuLines; }\n\n")
string(APPEND out "}  // namespace liskavor\n")

# Rewrite only on change, so an unchanged description compiles nothing.
if(EXISTS "${MENU_SOURCE}")
  file(READ "${MENU_SOURCE}" old)
  if(old STREQUAL out)
    return()
  endif()
endif()
file(WRITE "${MENU_SOURCE}" "${out}")
