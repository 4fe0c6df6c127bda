# The game program on desktop Windows: the shell's own sources compiled
# against the system's Win32 API, the desktop stand-ins for the calls only the
# handheld has (platform/win32), the program's resource script, and the zip
# package. The data files come from a host build, which makes them.

set(FERNHILL_HOST_BUILD "" CACHE PATH "A host build whose data files and setup launcher the package takes")
if(NOT FERNHILL_HOST_BUILD OR NOT EXISTS ${FERNHILL_HOST_BUILD}/data/fernhill.ico)
  message(FATAL_ERROR "The Windows build takes its data files from a host build: "
    "-DFERNHILL_HOST_BUILD=<a built host tree with data/fernhill.ico> (scripts/windows-build.sh sets it)")
endif()
get_filename_component(FERNHILL_HOST_BUILD ${FERNHILL_HOST_BUILD} ABSOLUTE)

# The stand-ins and the desktop window behind them; the letterbox, the
# captures' names, the key names and the settings file are the Linux
# window's own.
set(_fh_win32 ${PROJECT_SOURCE_DIR}/platform/win32)
fernhill_library(fernhill_win32_standins
  SOURCES ${_fh_win32}/HandheldStandIns.cpp ${_fh_win32}/WaveOutStandIn.cpp ${_fh_win32}/DesktopClock.cpp
          ${_fh_win32}/DesktopWindow.cpp ${_fh_win32}/DesktopScreen.cpp ${_fh_win32}/DesktopKeys.cpp
          ${_fh_win32}/DesktopZoom.cpp ${_fh_win32}/DesktopCapture.cpp ${_fh_win32}/XInputPads.cpp
          ${_fh_win32}/DesktopSettings.cpp
          ${PROJECT_SOURCE_DIR}/platform/sdl/Letterbox.cpp ${PROJECT_SOURCE_DIR}/platform/CaptureName.cpp
          ${PROJECT_SOURCE_DIR}/platform/KeyNames.cpp ${PROJECT_SOURCE_DIR}/platform/Settings.cpp)
# XInput is loaded when there (XInputPads.cpp); the pictures are written
# through the system's imaging component (COM).
target_link_libraries(fernhill_win32_standins PUBLIC user32 gdi32 winmm ole32 uuid shell32)

fernhill_library(fernhill_shell GAME
  SOURCES Globals.cpp Input.cpp Paint.cpp Vscreen.cpp Vsound.cpp Vplayer.cpp WindowProc.cpp WinMain.cpp
  DEPS fernhill_sprites fernhill_runtime fernhill_win32_standins)
target_link_libraries(fernhill_shell PUBLIC winmm)
fernhill_library(fernhill_create_golf SOURCES CreateGolf.cpp DEPS fernhill_game fernhill_sprites)

# The resource script names the icon the host build made.
set(FERNHILL_ICON ${FERNHILL_HOST_BUILD}/data/fernhill.ico)
configure_file(windows/fernhill.rc.in ${CMAKE_CURRENT_BINARY_DIR}/fernhill.rc @ONLY)
configure_file(windows/fernhill.exe.manifest ${CMAKE_CURRENT_BINARY_DIR}/fernhill.exe.manifest COPYONLY)

# The entry point wWinMain is the shell's WinMain (platform/win32); the C
# run-time asks for it after the libraries were searched, so it is asked for
# up front.
add_executable(fernhill WIN32 ${CMAKE_CURRENT_BINARY_DIR}/fernhill.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/fernhill.rc PROPERTIES
  OBJECT_DEPENDS "${FERNHILL_ICON};${CMAKE_CURRENT_BINARY_DIR}/fernhill.exe.manifest")
target_link_libraries(fernhill PRIVATE fernhill_shell fernhill_create_golf fernhill_game)
target_link_options(fernhill PRIVATE -municode -Wl,-u,wWinMain)
set_target_properties(fernhill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FERNHILL_DATA_DIR})

# The package: build-win/package/FernhillGolf (the program beside its data
# files, the handheld's setup launcher, the read-me and the licences),
# FernhillGolf-windows.zip and the installer FernhillGolf-windows-installer.exe
# (NSIS).
find_program(FERNHILL_MAKENSIS makensis REQUIRED)
set(FERNHILL_PACKAGE_DIR ${PROJECT_BINARY_DIR}/package)
add_custom_target(windows_package ALL
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:fernhill> -DHOST_BUILD=${FERNHILL_HOST_BUILD}
          -DREADME=${CMAKE_CURRENT_SOURCE_DIR}/windows/README.txt -DOUT=${FERNHILL_PACKAGE_DIR}
          -DSTRIP=${CMAKE_STRIP} -DSOURCE=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DMAKENSIS=${FERNHILL_MAKENSIS}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/Package.cmake
  DEPENDS fernhill
  COMMENT "Packing FernhillGolf-windows.zip and its installer"
  VERBATIM)

# The end-to-end test's probe of the foreground window (scripts/wine-game-test.sh).
add_executable(ForegroundProbe tests/windows/ForegroundProbe.cpp)
target_link_libraries(ForegroundProbe PRIVATE user32)

# The stand-ins and the desktop window's parts that need no window, under Wine.
fernhill_test(platform_win32_tests WINDOWS
  SOURCES ${_fh_win32}/tests/HandheldStandInsTest.cpp ${_fh_win32}/tests/DesktopKeysTest.cpp
          ${_fh_win32}/tests/DesktopScreenTest.cpp ${_fh_win32}/tests/DesktopClockTest.cpp
          ${_fh_win32}/tests/DesktopCaptureTest.cpp ${_fh_win32}/tests/DesktopSettingsTest.cpp
          ${_fh_win32}/tests/XInputPadsTest.cpp ${_fh_win32}/tests/TestFolder.cpp
  DEPS fernhill_win32_standins)
