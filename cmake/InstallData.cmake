# Installs the data files that FERNHILL_DATA_DIR/fernhill.manifest lists,
# with the list itself and the window icon, into
# CMAKE_INSTALL_PREFIX/FERNHILL_INSTALL_DATA (run by cmake --install and
# CPack; see cmake/Install.cmake).
set(_manifest "${FERNHILL_DATA_DIR}/fernhill.manifest")
if(NOT EXISTS "${_manifest}")
  message(FATAL_ERROR "${_manifest} is missing: build the project first")
endif()
file(STRINGS "${_manifest}" _lines)
set(_files "${_manifest}" "${FERNHILL_DATA_DIR}/fernhill-icon.bmp")
foreach(_line IN LISTS _lines)
  string(SUBSTRING "${_line}" 66 -1 _name)
  list(APPEND _files "${FERNHILL_DATA_DIR}/${_name}")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${FERNHILL_INSTALL_DATA}" TYPE FILE
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES ${_files})
