# Which top-level folders a configuration builds. Nothing is left out quietly:
# a listed folder without a CMakeLists.txt stops the configuration, and so
# does a folder with a CMakeLists.txt that the list forgot.
#
# The caller sets
#   FERNHILL_FOLDERS          every top-level folder with a CMakeLists.txt, in
#                             build order
#   FERNHILL_NEEDS_<folder>   the folders whose libraries <folder> uses
# and FERNHILL_ONLY (a cache list) may narrow a development build to some
# folders; the folders they need come along, and the configuration says so.

set(FERNHILL_ONLY "" CACHE STRING "Build only these top-level folders and what they need (development)")

# fernhill_check_listed(<folder>...)
# Stops the configuration when a folder beside the calling CMakeLists.txt has
# a CMakeLists.txt of its own but is not among the given folders.
function(fernhill_check_listed)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS entries)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt AND NOT dir IN_LIST ARGN)
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${path} has a CMakeLists.txt but is not listed for the build")
    endif()
  endforeach()
endfunction()

# fernhill_add_folders(<folder>...)
# Adds the given folders (all of FERNHILL_FOLDERS, or a deliberate part of
# them), in the order given, narrowed by FERNHILL_ONLY. The folders added are
# kept in the global property FERNHILL_BUILT_FOLDERS.
function(fernhill_add_folders)
  set(offered ${ARGN})

  fernhill_check_listed(${FERNHILL_FOLDERS})
  foreach(dir IN LISTS offered)
    if(NOT dir IN_LIST FERNHILL_FOLDERS)
      message(FATAL_ERROR "${dir} is offered for the build but not in FERNHILL_FOLDERS")
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${dir}/CMakeLists.txt is missing")
    endif()
  endforeach()

  set(wanted ${offered})
  if(FERNHILL_ONLY)
    set(wanted ${FERNHILL_ONLY})
    foreach(dir IN LISTS wanted)
      if(NOT dir IN_LIST offered)
        list(JOIN offered " " text)
        message(FATAL_ERROR "FERNHILL_ONLY names ${dir}, which this configuration does not build (it builds: ${text})")
      endif()
    endforeach()
  endif()
  # Close the choice over what each chosen folder needs.
  set(i 0)
  list(LENGTH wanted n)
  while(i LESS n)
    list(GET wanted ${i} dir)
    foreach(need IN LISTS FERNHILL_NEEDS_${dir})
      if(NOT need IN_LIST offered)
        message(FATAL_ERROR "${dir} needs ${need}, which this configuration does not build")
      endif()
      if(NOT need IN_LIST wanted)
        list(APPEND wanted ${need})
      endif()
    endforeach()
    math(EXPR i "${i} + 1")
    list(LENGTH wanted n)
  endwhile()
  set(chosen "")
  foreach(dir IN LISTS offered)
    if(dir IN_LIST wanted)
      list(APPEND chosen ${dir})
    endif()
  endforeach()
  if(FERNHILL_ONLY)
    list(JOIN chosen " " text)
    message(STATUS "FERNHILL_ONLY=${FERNHILL_ONLY}: building ${text}")
  endif()

  foreach(dir IN LISTS chosen)
    add_subdirectory(${dir})
  endforeach()
  set_property(GLOBAL PROPERTY FERNHILL_BUILT_FOLDERS ${chosen})
endfunction()
