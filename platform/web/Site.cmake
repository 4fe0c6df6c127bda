# The game program in a browser page: the shell on the page's window and
# headless device (platform/web/), compiled to WebAssembly with Asyncify
# (the program's threads are fibers that take turns), and the site around
# it in site/: the page (web/), the program, its data files packed for the
# page's file system, the icons, the web app manifest and the service worker
# that keeps it all for offline play. The data files and icons come from a
# host build, which makes them.

set(FERNHILL_HOST_BUILD "" CACHE PATH "A host build whose data files and icons the site takes")
if(NOT FERNHILL_HOST_BUILD OR NOT EXISTS ${FERNHILL_HOST_BUILD}/data/fernhill.manifest)
  message(FATAL_ERROR "The browser build takes its data files from a host build: "
    "-DFERNHILL_HOST_BUILD=<a built host tree with data/fernhill.manifest> (scripts/web-build.sh sets it)")
endif()
get_filename_component(FERNHILL_HOST_BUILD ${FERNHILL_HOST_BUILD} ABSOLUTE)
set(FERNHILL_SITE_DIR ${PROJECT_BINARY_DIR}/site)

# The data files the list names, and the list, as the page's program
# directory /fernhill.
set(_fh_packed ${PROJECT_BINARY_DIR}/packed-data)
file(STRINGS ${FERNHILL_HOST_BUILD}/data/fernhill.manifest _fh_manifest)
set(_fh_data_files ${FERNHILL_HOST_BUILD}/data/fernhill.manifest)
foreach(line IN LISTS _fh_manifest)
  string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
  list(APPEND _fh_data_files ${FERNHILL_HOST_BUILD}/data/${name})
endforeach()
add_custom_command(OUTPUT ${_fh_packed}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_fh_packed}/fernhill
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_fh_packed}/fernhill
  COMMAND ${CMAKE_COMMAND} -E copy ${_fh_data_files} ${_fh_packed}/fernhill/
  COMMAND ${CMAKE_COMMAND} -E touch ${_fh_packed}/stamp
  DEPENDS ${_fh_data_files}
  COMMENT "Gathering the data files for the page"
  VERBATIM)
add_custom_target(web_data DEPENDS ${_fh_packed}/stamp)

file(WRITE ${PROJECT_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(fernhill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/program SUFFIX .js)
add_dependencies(fernhill web_data)
target_link_options(fernhill PRIVATE
  -sENVIRONMENT=web
  # The program's waits (a sleep, the message loop's) hand over to the other
  # fibers or to the browser: Asyncify unwinds and rewinds the C stack there.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  # SDL resumes the page's sound on the first touch or key (browsers start
  # it suspended), and calls the sound's callback through dynCall (a file:
  # the names' dollar signs would not pass the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_BINARY_DIR}/library-functions.json
  # The page gives the program its files (FS) and its settings folder (ENV).
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
  # The page's keypad (platform/web/PageKeys.cpp).
  -sEXPORTED_FUNCTIONS=_main,_fernhill_page_key
  --preload-file ${_fh_packed}/fernhill@/fernhill)

# The site: the page's files, the program, its data and the icons; the
# service worker lists them with a version made of their contents.
set(_fh_page_files index.html fernhill-page.js fernhill.css manifest.webmanifest)
set(_fh_page_sources "")
foreach(f IN LISTS _fh_page_files)
  list(APPEND _fh_page_sources ${PROJECT_SOURCE_DIR}/web/${f})
endforeach()
set(_fh_icons ${FERNHILL_HOST_BUILD}/install-files/icons/fernhill-32.png
    ${FERNHILL_HOST_BUILD}/install-files/icons/fernhill-128.png
    ${FERNHILL_HOST_BUILD}/install-files/icons/fernhill-256.png)
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${FERNHILL_SITE_DIR} -DPROGRAM_DIR=${PROJECT_BINARY_DIR}/program
          "-DPAGE=${_fh_page_sources}" "-DICONS=${_fh_icons}" -DWORKER=${PROJECT_SOURCE_DIR}/web/sw.js.in
          -P ${PROJECT_SOURCE_DIR}/platform/web/MakeSite.cmake
  DEPENDS fernhill ${_fh_page_sources} ${PROJECT_SOURCE_DIR}/web/sw.js.in
  COMMENT "Laying out the site"
  VERBATIM)
