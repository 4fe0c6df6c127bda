# Writes the manual page fernhill(6) as PROGRAM --help-man prints it into
# ROFF, and ROFF compressed into GZ the way Debian installs manual pages
# (gzip -9n: no file name or time in its header, so every build gives the
# same bytes).
execute_process(COMMAND "${PROGRAM}" --help-man OUTPUT_FILE "${ROFF}" RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help-man failed: ${_status}")
endif()
execute_process(COMMAND gzip -9n -c "${ROFF}" OUTPUT_FILE "${GZ}" RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "gzip of ${ROFF} failed: ${_status}")
endif()
