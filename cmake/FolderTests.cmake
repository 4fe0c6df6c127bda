# Tests of the folder rules (cmake/Folders.cmake) on the small tree in
# cmake/tests/folders: FERNHILL_ONLY brings along what a folder needs and
# refuses names it does not know; a forgotten or a missing folder stops the
# configuration instead of leaving a subsystem out.
set(_fh_rules ${PROJECT_SOURCE_DIR}/cmake/tests/folders)

function(fernhill_folder_test name)
  cmake_parse_arguments(A "" "PASS;FAIL" "ARGS" ${ARGN})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S ${_fh_rules} -B ${PROJECT_BINARY_DIR}/folder-rules/${name}
            ${A_ARGS})
  set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${A_PASS}")
  if(A_FAIL)
    set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "${A_FAIL}")
  endif()
endfunction()

fernhill_folder_test(folders_build_every_listed_folder
  ARGS -DFERNHILL_ONLY=
  PASS "built base.*built middle.*built top.*built stray")
fernhill_folder_test(folders_only_brings_what_a_folder_needs
  ARGS -DFERNHILL_ONLY=top
  PASS "building base middle top.*built base.*built middle.*built top"
  FAIL "built stray")
fernhill_folder_test(folders_only_refuses_an_unknown_folder
  ARGS -DFERNHILL_ONLY=nowhere
  PASS "FERNHILL_ONLY names nowhere")
fernhill_folder_test(folders_forgotten_folder_stops_the_configuration
  ARGS -DFORGET_FOLDERS=stray
  PASS "stray has a CMakeLists.txt")
fernhill_folder_test(folders_missing_folder_stops_the_configuration
  ARGS -DEXTRA_FOLDERS=absent
  PASS "absent/CMakeLists.txt is missing"
  FAIL "built base")
