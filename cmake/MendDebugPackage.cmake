# Run by CPack after it made the packages (CPACK_POST_BUILD_SCRIPTS). The
# dbgsym package CPack makes is mended the way Debian's own debug packages
# are: its md5sums name the files by the staging folder's absolute path, the
# debugging information is marked executable, and it lacks the link of its
# documentation folder to the game's (copyright and changelog). dpkg-deb
# unpacks and rebuilds it.
foreach(_package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(_tree "${_package}.tree")
  file(REMOVE_RECURSE "${_tree}")
  execute_process(COMMAND dpkg-deb -R "${_package}" "${_tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE _debug "${_tree}/usr/lib/debug/*")
  foreach(_file IN LISTS _debug)
    file(CHMOD "${_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  file(MAKE_DIRECTORY "${_tree}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${_tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  execute_process(COMMAND find usr -type f -exec md5sum {} +
    WORKING_DIRECTORY "${_tree}" OUTPUT_FILE "${_tree}/DEBIAN/md5sums" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --root-owner-group -b "${_tree}" "${_package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${_tree}")
endforeach()
