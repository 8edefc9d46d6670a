# SPDX-License-Identifier: GPL-3.0-or-later
# Kinfold: the finder window over the finder core and the engine. Included by
# finder/gui/CMakeLists.txt once Qt has been found.
add_library(tessaly_finder_window STATIC
  dialogunits.cpp dialoglayout.cpp maindlg.cpp maindlg_view.cpp startoptions.cpp
  translation.cpp windowtexts.cpp workerthreads.cpp
  images/finder_images.qrc)
target_link_libraries(tessaly_finder_window PUBLIC tessaly_finder_listbox tessaly_finder_core)
target_compile_definitions(tessaly_finder_window PRIVATE TESSALY_VERSION="${PROJECT_VERSION}")

# German is the source language of the texts; the English translation is compiled by
# lrelease into the library's resources as :/i18n/kinfold_en.qm. Without Qt's
# Linguist tools the window stays German. Most texts live in the finder core, marked
# there: lupdate reads them from the core's sources, both desktops' texts included.
find_package(Qt6 COMPONENTS LinguistTools QUIET)
if(TARGET Qt6::lrelease)
  set(kinfold_text_sources
    maindlg.cpp maindlg_view.cpp startoptions.cpp windowtexts.cpp main.cpp
    ../kinfoldtexts.cpp ../kinfoldtexts_linux.cpp ../kinfoldtexts_win.cpp
    ../maindlglogic.cpp ../maindlglogic_workers.cpp)
  qt_add_translations(tessaly_finder_window TS_FILES kinfold_en.ts RESOURCE_PREFIX /i18n
    SOURCES ${kinfold_text_sources} LUPDATE_OPTIONS -no-obsolete)
else()
  message(STATUS "Kinfold: Qt Linguist tools not found, the window speaks German only")
endif()

add_executable(Kinfold main.cpp)
target_link_libraries(Kinfold PRIVATE tessaly_finder_window)
tessaly_install_program(Kinfold COMMAND)
tessaly_install_data(FILES images/folder.gif images/file.gif images/kinfold.png
  images/TessalyC.bmp)
# The application menu's entry, with actions that choose a folder to index or a document
# to find similar ones for.
tessaly_install_desktop_entry(kinfold.desktop.in)

tessaly_add_qt_test(finder_maindlg_test SOURCES maindlg_test.cpp LIBS tessaly_finder_window)
if(TESSALY_TESTS)
  # One test finds the documents similar to a Word document through its converter.
  target_compile_definitions(finder_maindlg_test PRIVATE TESCVOOX_PROGRAM="$<TARGET_FILE:tescvoox>")
  add_dependencies(finder_maindlg_test tescvoox)
endif()
tessaly_add_qt_test(finder_window_layout_test SOURCES windowlayout_test.cpp
  LIBS tessaly_finder_window)
tessaly_add_qt_test(finder_startoptions_test SOURCES startoptions_test.cpp
  LIBS tessaly_finder_window)
if(TESSALY_TESTS)
  # The tests expect English texts under English locales only when the file was built.
  if(TARGET Qt6::lrelease)
    foreach(test finder_window_layout_test finder_startoptions_test)
      target_compile_definitions(${test} PRIVATE TESSALY_TRANSLATED=1)
    endforeach()
  endif()
  target_compile_definitions(finder_startoptions_test PRIVATE
    KINFOLD_PROGRAM="$<TARGET_FILE:Kinfold>" TESSALY_VERSION="${PROJECT_VERSION}")
  add_dependencies(finder_startoptions_test Kinfold)
endif()
