# Writes the AppStream metadata OUT from TEMPLATE (configured, with the
# placeholder @FERNHILL_APPSTREAM_SCREENSHOTS@ left in it). AppStream lists a
# screenshot only by a web address: with URL (where the pictures of SHOTS, the
# build's screenshots folder, are published) each picture is listed with its
# caption and size; without, the metadata has none.
set(_captions
  "title|The main menu over the first hole"
  "aiming|Aiming from the tee: the view behind the ball, the heads-up display and the key bar"
  "map|The overhead map of the hole"
  "result|The result panel after a hole")
set(_section "")
if(URL)
  string(REGEX REPLACE "/+$" "" URL "${URL}")
  set(_type " type=\"default\"")
  foreach(_entry IN LISTS _captions)
    string(REPLACE "|" ";" _entry "${_entry}")
    list(GET _entry 0 _name)
    list(GET _entry 1 _caption)
    # A PNG's width and height: big-endian words at bytes 16 and 20.
    file(READ "${SHOTS}/${_name}.png" _size OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${_size}" 0 8 _w)
    string(SUBSTRING "${_size}" 8 8 _h)
    math(EXPR _w "0x${_w}")
    math(EXPR _h "0x${_h}")
    string(APPEND _section "    <screenshot${_type}>
      <caption>${_caption}</caption>
      <image type=\"source\" width=\"${_w}\" height=\"${_h}\">${URL}/${_name}.png</image>
    </screenshot>
")
    set(_type "")
  endforeach()
  set(_section "  <screenshots>\n${_section}  </screenshots>")
endif()
file(READ "${TEMPLATE}" _text)
string(REPLACE "@FERNHILL_APPSTREAM_SCREENSHOTS@\n" "" _empty "${_text}")
if(_section)
  string(REPLACE "@FERNHILL_APPSTREAM_SCREENSHOTS@" "${_section}" _text "${_text}")
else()
  set(_text "${_empty}")
endif()
file(WRITE "${OUT}.new" "${_text}")
file(RENAME "${OUT}.new" "${OUT}")
