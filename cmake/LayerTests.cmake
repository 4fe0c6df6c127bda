# The layer check (cmake/scan-layers.pl) over every source of the tree, and
# proof on planted files that it rejects includes against the graph and
# accepts the ones the graph allows.
set(_fh_layers ${PROJECT_SOURCE_DIR}/cmake/scan-layers.pl)
set(_fh_planted ${PROJECT_SOURCE_DIR}/cmake/layers)

add_test(NAME layer_include_scan COMMAND ${FERNHILL_PERL} ${_fh_layers} ${PROJECT_SOURCE_DIR})
add_test(NAME layer_include_scan_finds_planted_include
  COMMAND ${FERNHILL_PERL} ${_fh_layers} ${PROJECT_SOURCE_DIR} --as sprites ${_fh_planted}/Planted.cpp)
set_tests_properties(layer_include_scan_finds_planted_include PROPERTIES
  PASS_REGULAR_EXPRESSION "Planted.cpp:5: sprites may not include course/Vterrain.h")
add_test(NAME layer_include_scan_finds_planted_platform_include
  COMMAND ${FERNHILL_PERL} ${_fh_layers} ${PROJECT_SOURCE_DIR} --as shell ${_fh_planted}/PlantedBackend.cpp)
set_tests_properties(layer_include_scan_finds_planted_platform_include PROPERTIES
  PASS_REGULAR_EXPRESSION
  "PlantedBackend.cpp:6: shell may not include platform/Device.h\n[^\n]*PlantedBackend.cpp:7: shell may not include platform/headless/Scheduler.h\n")
# An assembly file's includes, the preprocessor's and the assembler's, are
# held to its folder's layer like any source's (the allowed one is not named).
add_test(NAME layer_include_scan_finds_planted_assembly_include
  COMMAND ${FERNHILL_PERL} ${_fh_layers} ${PROJECT_SOURCE_DIR} --as course ${_fh_planted}/PlantedArm.S)
set_tests_properties(layer_include_scan_finds_planted_assembly_include PROPERTIES
  PASS_REGULAR_EXPRESSION
  "PlantedArm.S:7: course may not include game/Pictures.h\n[^\n]*PlantedArm.S:8: course may not include game/Stroke.h\n"
  FAIL_REGULAR_EXPRESSION "HoleFile")
# A tool reaches another tool only through a header of a library that tool
# builds: not through a header of its program, nor through a source.
add_test(NAME layer_include_scan_finds_planted_tool_include
  COMMAND ${FERNHILL_PERL} ${_fh_layers} ${PROJECT_SOURCE_DIR} --as tools/holeplay ${_fh_planted}/PlantedTool.cpp)
set_tests_properties(layer_include_scan_finds_planted_tool_include PROPERTIES
  PASS_REGULAR_EXPRESSION
  "PlantedTool.cpp:7: tools/holeplay may not include tools/contactsheet/LibraryImages.h [^\n]*\n[^\n]*PlantedTool.cpp:8: tools/holeplay may not include tools/coursec/CourseCompiler.cpp "
  FAIL_REGULAR_EXPRESSION "CourseCompiler.h|ShotSimulator")
# One backend never includes the other.
add_test(NAME layer_include_scan_finds_planted_backend_include
  COMMAND ${FERNHILL_PERL} ${_fh_layers} ${PROJECT_SOURCE_DIR} --as platform/sdl ${_fh_planted}/PlantedSdl.cpp)
set_tests_properties(layer_include_scan_finds_planted_backend_include PROPERTIES
  PASS_REGULAR_EXPRESSION "PlantedSdl.cpp:6: platform may not include platform/headless/HeadlessBackend.h\n"
  FAIL_REGULAR_EXPRESSION "include platform/Backend.h")
add_test(NAME layer_include_scan_accepts_allowed_includes
  COMMAND ${FERNHILL_PERL} ${_fh_layers} ${PROJECT_SOURCE_DIR} --as shell ${_fh_planted}/Clean.cpp)
