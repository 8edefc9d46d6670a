# Kinfold: the finder window over the finder core and the engine. Included by
# finder/gui/CMakeLists.txt once Qt has been found.
if(NOT TARGET tessaly_finder_core)
  message(STATUS "Kinfold: the finder core is not part of this build, the window is skipped")
  return()
endif()

add_library(tessaly_finder_window STATIC
  dialogunits.cpp maindlg.cpp maindlg_workers.cpp workerthreads.cpp
  images/finder_images.qrc)
target_link_libraries(tessaly_finder_window PUBLIC tessaly_finder_listbox tessaly_finder_core)

add_executable(Kinfold main.cpp)
target_link_libraries(Kinfold PRIVATE tessaly_finder_window)
tessaly_install_program(Kinfold)
install(FILES images/folder.gif images/file.gif images/kinfold.png images/TessalyC.bmp
  DESTINATION DeskLore)
# The desktop entry starts the finder for a file or folder with the install root, which
# is known only when installing (cmake --install --prefix).
install(CODE "
  set(root \"\${CMAKE_INSTALL_PREFIX}\")
  file(READ \"${CMAKE_CURRENT_SOURCE_DIR}/kinfold.desktop.in\" entry)
  string(REPLACE \"@TESSALY_ROOT@\" \"\${root}\" entry \"\${entry}\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${root}/share/applications/kinfold.desktop\")
  file(WRITE \"\$ENV{DESTDIR}\${root}/share/applications/kinfold.desktop\" \"\${entry}\")
")

tessaly_add_qt_test(finder_maindlg_test SOURCES maindlg_test.cpp LIBS tessaly_finder_window)
