# The game's releases, from its Debian changelog (platform/install/changelog)
# as dpkg-parsechangelog reads it:
#   FERNHILL_RELEASE_DATE        the day of the newest release, YYYY-MM-DD
#   FERNHILL_MAINTAINER          who made it, "Name <address>" (the package's maintainer)
#   FERNHILL_APPSTREAM_RELEASES  the <release> elements of the AppStream
#                                metadata, newest first, each with its notes
# The newest entry must be this version of the project.
set(FERNHILL_CHANGELOG ${PROJECT_SOURCE_DIR}/platform/install/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FERNHILL_CHANGELOG})
find_program(FERNHILL_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
execute_process(COMMAND ${FERNHILL_PARSECHANGELOG} -l ${FERNHILL_CHANGELOG} --all --format rfc822
  OUTPUT_VARIABLE _fh_entries RESULT_VARIABLE _fh_status ERROR_VARIABLE _fh_error)
if(NOT _fh_status EQUAL 0)
  message(FATAL_ERROR "${FERNHILL_CHANGELOG}: ${_fh_error}")
endif()

# Text as XML character data.
function(_fh_xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One entry a paragraph; the notes' own blank lines are " ." lines.
string(REPLACE ";" "\\;" _fh_entries "${_fh_entries}")
string(REGEX REPLACE "\n\n+" ";" _fh_entries "${_fh_entries}")
set(FERNHILL_APPSTREAM_RELEASES "")
set(FERNHILL_RELEASE_DATE "")
foreach(_fh_entry IN LISTS _fh_entries)
  if(NOT _fh_entry MATCHES "(^|\n)Version: ([^\n]+)")
    continue()
  endif()
  set(_fh_version ${CMAKE_MATCH_2})
  string(REGEX MATCH "\nTimestamp: ([0-9]+)" _fh_found "${_fh_entry}")
  # string(TIMESTAMP) formats the time SOURCE_DATE_EPOCH names.
  set(_fh_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${CMAKE_MATCH_1})
  string(TIMESTAMP _fh_date "%Y-%m-%d" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${_fh_epoch}")
  # The notes: the lines after the entry's title, each "* " a new item.
  string(REGEX REPLACE ".*\nChanges:\n [^\n]*\n" "" _fh_notes "${_fh_entry}")
  string(REGEX REPLACE "\n[^ ][^\n]*" "" _fh_notes "${_fh_notes}")
  string(REGEX REPLACE "(^|\n) \\.(\n|$)" "\n" _fh_notes "${_fh_notes}")
  string(REGEX REPLACE "\n +" " " _fh_notes "\n${_fh_notes}")
  string(STRIP "${_fh_notes}" _fh_notes)
  string(REGEX REPLACE "^\\* *" "" _fh_notes "${_fh_notes}")
  _fh_xml_text(_fh_notes "${_fh_notes}")
  string(REGEX REPLACE " +\\* +" "</li>\n          <li>" _fh_items "${_fh_notes}")
  if(NOT FERNHILL_RELEASE_DATE)
    if(NOT _fh_version STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "${FERNHILL_CHANGELOG}: the newest entry is ${_fh_version}, the project is ${PROJECT_VERSION}")
    endif()
    set(FERNHILL_RELEASE_DATE ${_fh_date})
    string(REGEX MATCH "\nMaintainer: ([^\n]+)" _fh_found "${_fh_entry}")
    set(FERNHILL_MAINTAINER "${CMAKE_MATCH_1}")
  endif()
  string(APPEND FERNHILL_APPSTREAM_RELEASES "    <release version=\"${_fh_version}\" date=\"${_fh_date}\">
      <description>
        <ul>
          <li>${_fh_items}</li>
        </ul>
      </description>
    </release>
")
endforeach()
if(NOT FERNHILL_RELEASE_DATE)
  message(FATAL_ERROR "${FERNHILL_CHANGELOG} holds no release")
endif()
string(STRIP "${FERNHILL_APPSTREAM_RELEASES}" FERNHILL_APPSTREAM_RELEASES)
