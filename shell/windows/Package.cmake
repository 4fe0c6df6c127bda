# Lays out the Windows package, zips it and makes its installer (cmake -P,
# run by the build):
#   -DPROGRAM=fernhill.exe -DHOST_BUILD=<host build> -DREADME=README.txt -DOUT=<dir> [-DSTRIP=<strip>]
#   -DSOURCE=<the project's sources> -DVERSION=<x.y.z> -DMAKENSIS=<makensis>
# OUT/FernhillGolf holds fernhill.exe, the data files, the handheld's setup
# launcher FernhillHandheldSetup.exe, README.txt and the licences;
# OUT/FernhillGolf-windows.zip holds that folder, to run from wherever it is
# unpacked; OUT/FernhillGolf-windows-installer.exe installs the game from it
# (shell/windows/installer.nsi), the launcher left out.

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
set(setup ${HOST_BUILD}/setup/FernhillHandheldSetup.exe)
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
# The read-me and the licences (the project's, the fonts') with Windows line ends.
foreach(pair "${README}|README.txt" "${SOURCE}/LICENSE|LICENSE.txt"
    "${SOURCE}/assets/fonts/LICENSE-DejaVu.txt|LICENSE-DejaVu.txt")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(READ ${from} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${folder}/${to} "${text}")
endforeach()

file(REMOVE ${OUT}/FernhillGolf-windows.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf FernhillGolf-windows.zip --format=zip FernhillGolf
  WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zipping the package failed")
endif()
file(GLOB contents RELATIVE ${folder} ${folder}/*)
list(LENGTH contents n)
message(STATUS "FernhillGolf-windows.zip: ${n} files")

# The installer: the files it installs and removes, by name (its uninstaller
# removes nothing else), then makensis.
set(install "")
set(remove "")
foreach(name IN LISTS contents)
  if(name STREQUAL "FernhillHandheldSetup.exe")
    continue()
  endif()
  string(APPEND install "  File \"${folder}/${name}\"\n")
  string(APPEND remove "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
file(WRITE ${OUT}/installer-files.nsh "; The package's files, written by Package.cmake.
!macro InstallPackageFiles
${install}!macroend
!macro RemovePackageFiles
${remove}!macroend
")
set(installer ${OUT}/FernhillGolf-windows-installer.exe)
file(REMOVE ${installer})
execute_process(COMMAND ${MAKENSIS} -V2 -WX -DVERSION=${VERSION} -DFILES=${OUT}/installer-files.nsh
    -DICON=${HOST_BUILD}/data/fernhill.ico -DLICENSE=${folder}/LICENSE.txt -DOUTFILE=${installer}
    ${CMAKE_CURRENT_LIST_DIR}/installer.nsi
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0 OR NOT EXISTS ${installer})
  message(FATAL_ERROR "makensis failed:\n${log}")
endif()
message(STATUS "FernhillGolf-windows-installer.exe made")
