# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by every subsystem's CMakeLists: tests and installed programs (the fuzz
# targets' helper is in fuzz/CMakeLists.txt).

# tessaly_add_test(NAME SOURCES src... LIBS lib...)
# A GoogleTest executable whose cases ctest lists one by one. The test's working directory
# is its build folder; fixtures are found through TESSALY_SOURCE_DIR.
function(tessaly_add_test name)
  if(NOT TESSALY_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TESSALY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # Under Wine every start costs a second or more: one ctest entry per executable.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# tessaly_use_stub_converter(TEST)
# Gives a test the stand-in converter program (textextract/testsupport/) as
# TESSALY_STUB_CONVERTER, for installStubConverter in textextract/testsupport/stubconverter.h.
function(tessaly_use_stub_converter name)
  if(NOT TESSALY_TESTS)
    return()
  endif()
  target_compile_definitions(${name} PRIVATE
                             TESSALY_STUB_CONVERTER="$<TARGET_FILE:tessaly_stubconverter>")
  add_dependencies(${name} tessaly_stubconverter)
endfunction()

# Two install layouts. `cmake --install build --prefix ROOT` makes a self-contained
# install root: ROOT/DeskLore (programs and data), ROOT/tmp, ROOT/share/applications.
# The Debian package (package/, `cpack -G DEB`) installs only the component "package",
# which a plain `cmake --install` leaves out: the same files with the install root
# /usr/lib/tessaly, plus commands in /usr/bin and the desktop's files in /usr/share.
# The package rules exist on Linux only; TESSALY_PACKAGE_ROOT is relative to /usr.
if(WIN32)
  set(TESSALY_PACKAGE OFF)
else()
  set(TESSALY_PACKAGE ON)
endif()
set(TESSALY_PACKAGE_PREFIX /usr)
set(TESSALY_PACKAGE_ROOT lib/tessaly)
# Files the package's install step takes from the build tree (links, generated entries).
set(TESSALY_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package-stage)
# The application entries are also written for an example root with blanks, quotes, '$'
# and '%' in its path; the tests read them through this list, one line per entry:
# layout (package or root), install root, file.
set(TESSALY_EXAMPLE_ROOT "/opt/My Tess'aly \"$(x)\" 100%")
set(TESSALY_DESKTOP_ENTRY_LIST ${CMAKE_BINARY_DIR}/desktop-entries.list)
file(WRITE ${TESSALY_DESKTOP_ENTRY_LIST} "")

# tessaly_install_package_link(LINK TARGET): a symbolic link LINK (relative to /usr, e.g.
# bin/tessaly) to TARGET (absolute), written as a relative link, in the package only.
function(tessaly_install_package_link link target)
  if(NOT TESSALY_PACKAGE)
    return()
  endif()
  get_filename_component(folder "${link}" DIRECTORY)
  file(RELATIVE_PATH relative "${TESSALY_PACKAGE_PREFIX}/${folder}" "${target}")
  file(MAKE_DIRECTORY "${TESSALY_PACKAGE_STAGE}/${folder}")
  file(CREATE_LINK "${relative}" "${TESSALY_PACKAGE_STAGE}/${link}" SYMBOLIC)
  install(FILES "${TESSALY_PACKAGE_STAGE}/${link}" DESTINATION "${folder}"
          COMPONENT package EXCLUDE_FROM_ALL)
endfunction()

# tessaly_install_program(TARGET [COMMAND]): installs a program into ROOT/DeskLore; in the
# package into /usr/lib/tessaly/DeskLore, and with COMMAND a link to it in /usr/bin.
# In the self-contained root each program is an install component named after it, so a
# build of only some programs installs just those (`cmake --install --component NAME`,
# as tools/demo.sh does); a plain `cmake --install` still installs every one.
function(tessaly_install_program target)
  cmake_parse_arguments(P "COMMAND" "" "" ${ARGN})
  install(TARGETS ${target} RUNTIME DESTINATION DeskLore COMPONENT ${target})
  if(TESSALY_PACKAGE)
    install(TARGETS ${target} RUNTIME DESTINATION ${TESSALY_PACKAGE_ROOT}/DeskLore
            COMPONENT package EXCLUDE_FROM_ALL)
    if(P_COMMAND)
      tessaly_install_package_link(bin/${target}
        "${TESSALY_PACKAGE_PREFIX}/${TESSALY_PACKAGE_ROOT}/DeskLore/${target}")
    endif()
  endif()
endfunction()

# tessaly_install_data(FILES file...): data files of the program folder, in both layouts.
function(tessaly_install_data)
  cmake_parse_arguments(D "" "" "FILES" ${ARGN})
  install(FILES ${D_FILES} DESTINATION DeskLore)
  if(TESSALY_PACKAGE)
    install(FILES ${D_FILES} DESTINATION ${TESSALY_PACKAGE_ROOT}/DeskLore
            COMPONENT package EXCLUDE_FROM_ALL)
  endif()
endfunction()

# tessaly_install_desktop_entry(TEMPLATE): an application entry from TEMPLATE (NAME.in)
# into share/applications/NAME. @KINFOLD@ and @SUMMARY@ become the programs as an Exec
# line names them, @KINFOLD_ICON@ and @SUMMARY_ICON@ their icons: in the package the
# commands in /usr/bin and the icons' theme names, in a self-contained root the programs
# in ROOT/DeskLore and the icon files in ROOT/share/icons. Both forms, the root one for an
# example root, are also written into the build tree and checked by desktop-file-validate.
function(tessaly_install_desktop_entry template)
  include(${PROJECT_SOURCE_DIR}/cmake/TessalyDesktopEntry.cmake)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  get_filename_component(template "${template}" ABSOLUTE)
  install(CODE "
    include(\"${PROJECT_SOURCE_DIR}/cmake/TessalyDesktopEntry.cmake\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${name}\")
    tessaly_write_desktop_entry(\"${template}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${name}\"
      ROOT \"\${CMAKE_INSTALL_PREFIX}\")
  ")
  set(checked)
  if(TESSALY_PACKAGE)
    set(packaged ${TESSALY_PACKAGE_STAGE}/share/applications/${name})
    tessaly_write_desktop_entry("${template}" "${packaged}" PACKAGE)
    install(FILES "${packaged}" DESTINATION share/applications COMPONENT package EXCLUDE_FROM_ALL)
    list(APPEND checked "${packaged}")
    file(APPEND ${TESSALY_DESKTOP_ENTRY_LIST} "package\t/usr/lib/tessaly\t${packaged}\n")
  endif()
  set(example "${CMAKE_CURRENT_BINARY_DIR}/example-root/${name}")
  tessaly_write_desktop_entry("${template}" "${example}" ROOT "${TESSALY_EXAMPLE_ROOT}")
  list(APPEND checked "${example}")
  file(APPEND ${TESSALY_DESKTOP_ENTRY_LIST} "root\t${TESSALY_EXAMPLE_ROOT}\t${example}\n")
  find_program(TESSALY_DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(TESSALY_TESTS AND NOT CMAKE_CROSSCOMPILING)
    foreach(entry ${checked})
      string(REPLACE "${CMAKE_BINARY_DIR}/" "" label "${entry}")
      string(MAKE_C_IDENTIFIER "desktop_entry_${label}" test)
      # Clean means no error, warning or hint: the validator prints nothing at all.
      add_test(NAME ${test} COMMAND ${TESSALY_DESKTOP_FILE_VALIDATE} "${entry}")
      set_tests_properties(${test} PROPERTIES FAIL_REGULAR_EXPRESSION ".")
    endforeach()
  endif()
endfunction()
