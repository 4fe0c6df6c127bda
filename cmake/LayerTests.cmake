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
add_test(NAME layer_include_scan_accepts_allowed_includes
  COMMAND ${FERNHILL_PERL} ${_fh_layers} ${PROJECT_SOURCE_DIR} --as shell ${_fh_planted}/Clean.cpp)
