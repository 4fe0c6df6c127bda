# The installed game and its Debian package. cmake --install lays out, below
# the prefix:
#
#   bin/fernhill                                   the game (host program and game)
#   share/fernhill/                                its data files, their list
#                                                  fernhill.manifest and the window icon
#   share/applications/org.fernhill.golf.desktop   the menu entry
#   share/icons/hicolor/NxN/apps/org.fernhill.golf.png   the icon, 16 to 256 pixels
#   share/metainfo/org.fernhill.golf.metainfo.xml  the AppStream description
#
# The program finds its data in ../share/fernhill beside its bin/ folder and
# keeps the save file in the user's data folder (docs/host-program.md), so
# the two folder names are fixed here rather than taken from GNUInstallDirs.
# `cpack -G DEB` in the build folder makes fernhill_VERSION_ARCH.deb of the
# same files, installed below /usr, its dependencies found by dpkg-shlibdeps.

set(FERNHILL_INSTALL_DATA share/fernhill)
set(FERNHILL_INSTALL_DIR ${PROJECT_BINARY_DIR}/install-files)

# The list of the data files, checked by the program at start-up.
add_custom_target(data_manifest ALL
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${FERNHILL_DATA_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/WriteDataManifest.cmake
  COMMENT "Listing the game's data files"
  VERBATIM)
add_dependencies(data_manifest game_data game_fonts game_courses)
# The program checks its data against the list: a program built alone must
# not meet an old list.
add_dependencies(fernhill data_manifest)

# The icon in the sizes of the desktop's icon theme, from the program icon's drawing.
set(_icon_pngs "")
foreach(size 16 24 32 48 64 128 256)
  list(APPEND _icon_pngs ${FERNHILL_INSTALL_DIR}/icons/fernhill-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${_icon_pngs}
  COMMAND artgen --icon-pngs ${FERNHILL_INSTALL_DIR}/icons
  DEPENDS artgen
  COMMENT "Drawing the program icon for the desktop"
  VERBATIM)
add_custom_target(desktop_icons ALL DEPENDS ${_icon_pngs})

# The manual page, written by the program itself from the source of its
# --help, so that the two say the same.
set(FERNHILL_MAN_PAGE ${FERNHILL_INSTALL_DIR}/fernhill.6)
add_custom_command(
  OUTPUT ${FERNHILL_MAN_PAGE} ${FERNHILL_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:fernhill> -DROFF=${FERNHILL_MAN_PAGE} -DGZ=${FERNHILL_MAN_PAGE}.gz
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteManPage.cmake
  DEPENDS fernhill ${PROJECT_SOURCE_DIR}/cmake/WriteManPage.cmake
  COMMENT "Writing the manual page fernhill(6)"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${FERNHILL_MAN_PAGE}.gz)

configure_file(${PROJECT_SOURCE_DIR}/platform/install/fernhill.desktop.in
  ${FERNHILL_INSTALL_DIR}/${FERNHILL_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/platform/install/fernhill.metainfo.xml.in
  ${FERNHILL_INSTALL_DIR}/${FERNHILL_APP_ID}.metainfo.xml @ONLY)

install(TARGETS fernhill RUNTIME DESTINATION bin)
install(CODE "set(FERNHILL_DATA_DIR \"${FERNHILL_DATA_DIR}\")
set(FERNHILL_INSTALL_DATA \"${FERNHILL_INSTALL_DATA}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/InstallData.cmake\")")
install(FILES ${FERNHILL_MAN_PAGE}.gz DESTINATION share/man/man6)
install(FILES ${FERNHILL_INSTALL_DIR}/${FERNHILL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${FERNHILL_INSTALL_DIR}/${FERNHILL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${FERNHILL_INSTALL_DIR}/icons/fernhill-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${FERNHILL_APP_ID}.png)
endforeach()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fernhill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Fernhill Golf developers <fernhill@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "golf game for handheld devices, played in a desktop window")
set(CPACK_PACKAGE_DESCRIPTION "A single-player golf game made for handheld touch-screen and keypad devices,
played on an emulated device in a window: three courses of eighteen holes,
aiming, club choice and a power meter, a ball under gravity, drag and wind.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

include(${PROJECT_SOURCE_DIR}/platform/tests/host-tests.cmake)
