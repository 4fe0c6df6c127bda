# Lays out the Windows package and zips it (cmake -P, run by the build):
#   -DPROGRAM=fernhill.exe -DHOST_BUILD=<host build> -DREADME=README.txt -DOUT=<dir> [-DSTRIP=<strip>]
# OUT/FernhillGolf holds fernhill.exe, the data files, FernhillSetup.exe and
# README.txt; OUT/FernhillGolf-windows.zip holds that folder.

set(folder ${OUT}/FernhillGolf)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})

# The data files the game reads, as the host build made them.
set(patterns golf*.bin f10.bin f13.bin f16.bin c?_holes_* arrow *.wav help.txt)
set(data "")
foreach(pattern IN LISTS patterns)
  file(GLOB found ${HOST_BUILD}/data/${pattern})
  if(NOT found)
    message(FATAL_ERROR "no data file ${pattern} in ${HOST_BUILD}/data")
  endif()
  list(APPEND data ${found})
endforeach()
set(setup ${HOST_BUILD}/setup/FernhillSetup.exe)
if(NOT EXISTS ${setup})
  message(FATAL_ERROR "${setup} is missing (the host build makes it with the mingw-w64 compiler)")
endif()

file(COPY ${PROGRAM} ${data} ${setup} DESTINATION ${folder})
# The packaged program without its debugging sections.
if(STRIP)
  get_filename_component(program_name ${PROGRAM} NAME)
  execute_process(COMMAND ${STRIP} --strip-debug ${folder}/${program_name} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "stripping ${program_name} failed")
  endif()
endif()
# The read-me with Windows line ends.
file(READ ${README} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${folder}/README.txt "${text}")

file(REMOVE ${OUT}/FernhillGolf-windows.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf FernhillGolf-windows.zip --format=zip FernhillGolf
  WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zipping the package failed")
endif()
file(GLOB contents RELATIVE ${folder} ${folder}/*)
list(LENGTH contents n)
message(STATUS "FernhillGolf-windows.zip: ${n} files")
