# The installed game and its Debian package. cmake --install lays out, below
# the prefix:
#
#   games/fernhill                                 the game (host program and game)
#   share/games/fernhill/                          its data files, their list
#                                                  fernhill.manifest and the window icon
#   share/man/man6/fernhill.6.gz                   its manual page
#   share/applications/org.fernhill.golf.desktop   the menu entry
#   share/icons/hicolor/NxN/apps/org.fernhill.golf.png   the icon, 16 to 256 pixels
#   share/metainfo/org.fernhill.golf.metainfo.xml  the AppStream description
#   share/doc/fernhill/                            copyright, changelog.gz and the
#                                                  screenshots of the AppStream description
#   share/lintian/overrides/fernhill               why help.txt lies with the data
#
# The program finds its data in ../share/games/fernhill beside its games/
# folder and keeps the save file in the user's data folder
# (docs/host-program.md), so the folder names are fixed here rather than
# taken from GNUInstallDirs. `cpack -G DEB` in the build folder makes
# fernhill_VERSION_ARCH.deb of the same files below /usr, the program
# stripped, its debugging information in fernhill-dbgsym_VERSION_ARCH.ddeb,
# its dependencies found by dpkg-shlibdeps.

set(FERNHILL_INSTALL_DATA share/games/fernhill)
set(FERNHILL_INSTALL_DOC share/doc/fernhill)
set(FERNHILL_INSTALL_DIR ${PROJECT_BINARY_DIR}/install-files)
set(FERNHILL_SCREENSHOTS_URL "" CACHE STRING
  "The web address where this release's screenshots (install-files/screenshots) are published: the AppStream description lists them there")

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

# The screenshots of the AppStream description, from the headless host:
# the title, aiming, the map and a hole's result on a VGA Pocket PC.
set(FERNHILL_SCREENSHOTS ${FERNHILL_INSTALL_DIR}/screenshots)
set(_shots "")
foreach(shot title aiming map result)
  list(APPEND _shots ${FERNHILL_SCREENSHOTS}/${shot}.png)
endforeach()
add_custom_command(
  OUTPUT ${_shots}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:fernhill> -DAUTOPLAY=$<TARGET_FILE:autoplay>
          -DDATA=${FERNHILL_DATA_DIR} -DDEVICE=pocketpc-vga -DOUT=${FERNHILL_SCREENSHOTS}
          -DSCRIPT=${PROJECT_SOURCE_DIR}/platform/install/screenshots.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteScreenshots.cmake
  DEPENDS fernhill autoplay data_manifest ${PROJECT_SOURCE_DIR}/platform/install/screenshots.txt
          ${PROJECT_SOURCE_DIR}/cmake/WriteScreenshots.cmake
  COMMENT "Taking the screenshots of the AppStream description"
  VERBATIM)

# The menu entry, and the AppStream description with the releases of the
# changelog (cmake/Releases.cmake) and the screenshots where they are published.
configure_file(${PROJECT_SOURCE_DIR}/platform/install/fernhill.desktop.in
  ${FERNHILL_INSTALL_DIR}/${FERNHILL_APP_ID}.desktop @ONLY)
set(FERNHILL_APPSTREAM_SCREENSHOTS "@FERNHILL_APPSTREAM_SCREENSHOTS@")
configure_file(${PROJECT_SOURCE_DIR}/platform/install/fernhill.metainfo.xml.in
  ${FERNHILL_INSTALL_DIR}/metainfo.xml.in @ONLY)
set(FERNHILL_METAINFO ${FERNHILL_INSTALL_DIR}/${FERNHILL_APP_ID}.metainfo.xml)
add_custom_command(
  OUTPUT ${FERNHILL_METAINFO}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${FERNHILL_INSTALL_DIR}/metainfo.xml.in -DURL=${FERNHILL_SCREENSHOTS_URL}
          -DSHOTS=${FERNHILL_SCREENSHOTS} -DOUT=${FERNHILL_METAINFO}
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteMetainfo.cmake
  DEPENDS ${_shots} ${FERNHILL_INSTALL_DIR}/metainfo.xml.in ${PROJECT_SOURCE_DIR}/cmake/WriteMetainfo.cmake
  COMMENT "Writing the AppStream description"
  VERBATIM)
add_custom_target(appstream_metainfo ALL DEPENDS ${FERNHILL_METAINFO})

# The machine-readable copyright file: the project's licence (LICENSE) and the
# fonts' (assets/fonts), each text as a licence paragraph.
function(fernhill_license_paragraph out file first_line)
  file(READ ${file} text)
  string(FIND "${text}" "${first_line}" at)
  string(SUBSTRING "${text}" ${at} -1 text)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "\n\n+" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
fernhill_license_paragraph(FERNHILL_MIT_TEXT ${PROJECT_SOURCE_DIR}/LICENSE "Permission is hereby granted")
fernhill_license_paragraph(FERNHILL_VERA_TEXT ${PROJECT_SOURCE_DIR}/assets/fonts/LICENSE-DejaVu.txt
  "Permission is hereby granted")
configure_file(${PROJECT_SOURCE_DIR}/platform/install/copyright.in ${FERNHILL_INSTALL_DIR}/copyright @ONLY)
set(FERNHILL_CHANGELOG_GZ ${FERNHILL_INSTALL_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${FERNHILL_CHANGELOG_GZ}
  COMMAND gzip -9n -c ${FERNHILL_CHANGELOG} > ${FERNHILL_CHANGELOG_GZ}
  DEPENDS ${FERNHILL_CHANGELOG}
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${FERNHILL_CHANGELOG_GZ})

install(TARGETS fernhill RUNTIME DESTINATION games)
# The compiler's and linker's notes are no use in an installed program.
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/fernhill\" COMMAND_ERROR_IS_FATAL ANY)")
install(CODE "set(FERNHILL_DATA_DIR \"${FERNHILL_DATA_DIR}\")
set(FERNHILL_INSTALL_DATA \"${FERNHILL_INSTALL_DATA}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/InstallData.cmake\")")
install(FILES ${FERNHILL_MAN_PAGE}.gz DESTINATION share/man/man6)
install(FILES ${FERNHILL_INSTALL_DIR}/${FERNHILL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${FERNHILL_METAINFO} DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${FERNHILL_INSTALL_DIR}/icons/fernhill-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${FERNHILL_APP_ID}.png)
endforeach()
install(FILES ${FERNHILL_INSTALL_DIR}/copyright ${FERNHILL_CHANGELOG_GZ} DESTINATION ${FERNHILL_INSTALL_DOC})
install(FILES ${_shots} DESTINATION ${FERNHILL_INSTALL_DOC}/screenshots)
install(FILES ${PROJECT_SOURCE_DIR}/platform/install/lintian-overrides
  DESTINATION share/lintian/overrides RENAME fernhill)

# The Debian package, its maintainer the changelog's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fernhill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${FERNHILL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "golf game for handheld devices, played in a desktop window")
set(CPACK_PACKAGE_DESCRIPTION "A single-player golf game made for handheld touch-screen and keypad devices,
played on an emulated device in a window: three courses of eighteen holes,
aiming, club choice and a power meter, a ball under gravity, drag and wind.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE fernhill)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack itself moves the program's debugging information into the dbgsym
# package (by the program's build ID) and strips the program; it finds only
# programs that are not stripped yet.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/MendDebugPackage.cmake)
include(CPack)

include(${PROJECT_SOURCE_DIR}/platform/tests/host-tests.cmake)
