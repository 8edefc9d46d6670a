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
tessaly_install_program(Kinfold COMMAND)
tessaly_install_data(FILES images/folder.gif images/file.gif images/kinfold.png
  images/TessalyC.bmp)
# The application menu's entry, with actions that choose a folder to index or a document
# to find similar ones for.
tessaly_install_desktop_entry(kinfold.desktop.in)

tessaly_add_qt_test(finder_maindlg_test SOURCES maindlg_test.cpp LIBS tessaly_finder_window)
