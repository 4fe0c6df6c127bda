# The game's screenshots for its AppStream metadata, made on the headless
# host from a fresh install (a program directory of links to the data files,
# no save file): OUT/title.png, aiming.png and map.png from the input script
# SCRIPT, and OUT/result.png, the result panel of the first hole as the
# autoplayer AUTOPLAY plays it. PROGRAM is the game, DATA its data folder,
# DEVICE the device profile. Headless runs are exact, so every build makes
# the same pictures.
set(_work "${OUT}/.work")
file(REMOVE_RECURSE "${_work}")
file(MAKE_DIRECTORY "${_work}/program" "${_work}/play")
file(GLOB _data RELATIVE "${DATA}" "${DATA}/*")
foreach(_name IN LISTS _data)
  if(NOT _name MATCHES "^fernhill" AND NOT IS_DIRECTORY "${DATA}/${_name}")
    file(CREATE_LINK "${DATA}/${_name}" "${_work}/program/${_name}" SYMBOLIC)
  endif()
endforeach()

function(_fh_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _status EQUAL 0 OR NOT _err STREQUAL "")
    message(FATAL_ERROR "screenshots: ${ARGN} failed (${_status}): ${_err}")
  endif()
endfunction()

_fh_run("${PROGRAM}" --headless --device "${DEVICE}" --program-dir "${_work}/program" --script "${SCRIPT}"
  --out "${OUT}")
_fh_run("${AUTOPLAY}" --data "${DATA}" --holes 1 --device "${DEVICE}" --out "${_work}/play" --pictures)
file(COPY_FILE "${_work}/play/r1-c0-h01.png" "${OUT}/result.png")
foreach(_shot title aiming map result)
  if(NOT EXISTS "${OUT}/${_shot}.png")
    message(FATAL_ERROR "screenshots: ${OUT}/${_shot}.png was not made")
  endif()
endforeach()
file(REMOVE_RECURSE "${_work}")
