# Fails when a source of the screens writes a colour of its own instead of
# taking it from the design tokens: an ARGB literal, a named Qt colour or a
# QColor built from numbers; or when a control style sheet writes a colour
# instead of naming a token ("@kAccent"). Run as:
# cmake -DROOT=<src/ui> -P ColourLiterals.cmake
file(GLOB_RECURSE sources "${ROOT}/*.cpp" "${ROOT}/*.h")
set(found "")
foreach(source IN LISTS sources)
  if(source MATCHES "UI\\.DesignTokens\\.h$")
    continue()
  endif()
  file(STRINGS "${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # The colour bits of an ARGB value are a mask, not a colour.
    string(REPLACE "& 0x00FFFFFF" "" line "${line}")
    if(line MATCHES "0x[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]"
       OR line MATCHES "Qt::(white|black|red|green|blue|gray|yellow)"
       OR line MATCHES "QColor\\([0-9]"
       OR line MATCHES "\"[^\"]*#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]")
      string(APPEND found "${source}:${number}: ${line}\n")
    endif()
  endforeach()
endforeach()
file(GLOB_RECURSE sheets "${ROOT}/*.qss")
foreach(sheet IN LISTS sheets)
  file(STRINGS "${sheet}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]" OR line MATCHES "rgba?\\(")
      string(APPEND found "${sheet}:${number}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "colours outside the design tokens:\n${found}")
endif()
