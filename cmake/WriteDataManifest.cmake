# cmake -DFOLDER=DIR -P WriteDataManifest.cmake
# Lists the game's data files in DIR as DIR/fernhill.manifest: for each file,
# in name order, its SHA-256 sum, two spaces and its name (the format
# `sha256sum` prints; platform/DataManifest.h reads it). Every regular file
# of the folder is a data file except the program's own ("fernhill" and
# everything starting so: the icons, the save file) and hidden files. The
# list is rewritten only when it changes.
if(NOT IS_DIRECTORY "${FOLDER}")
  message(FATAL_ERROR "WriteDataManifest: no folder ${FOLDER}")
endif()
file(GLOB _entries RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT _entries)
set(_text "")
foreach(_name IN LISTS _entries)
  if(_name MATCHES "^fernhill" OR _name MATCHES "^\\." OR IS_DIRECTORY "${FOLDER}/${_name}")
    continue()
  endif()
  if(NOT _name MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "WriteDataManifest: ${FOLDER}/${_name} is not named as a data file may be")
  endif()
  file(SHA256 "${FOLDER}/${_name}" _sum)
  string(APPEND _text "${_sum}  ${_name}\n")
endforeach()
if(_text STREQUAL "")
  message(FATAL_ERROR "WriteDataManifest: no data files in ${FOLDER}")
endif()
set(_manifest "${FOLDER}/fernhill.manifest")
set(_old "")
if(EXISTS "${_manifest}")
  file(READ "${_manifest}" _old)
endif()
if(NOT _old STREQUAL _text)
  file(WRITE "${_manifest}" "${_text}")
endif()
