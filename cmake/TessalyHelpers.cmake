# Helpers shared by every subsystem's CMakeLists: tests, fuzz targets and installed programs.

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
  # Suites that still hold POSIX-only cases (shell-script converters, "/" paths, FIFOs)
  # are built in the Windows tree, so they keep compiling, but not run under Wine.
  if(CMAKE_CROSSCOMPILING AND name MATCHES "${TESSALY_WINDOWS_POSIX_ONLY_TESTS}")
    return()
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Under Wine every start costs a second or more: one ctest entry per executable.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# tessaly_add_fuzzer(NAME SOURCES src... LIBS lib...)
# A libFuzzer target, built only with -DTESSALY_FUZZ=ON (clang); fuzz/run.sh runs them.
function(tessaly_add_fuzzer name)
  if(NOT TESSALY_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
endfunction()

# tessaly_install_program(TARGET): installs a program into ROOT/DeskLore.
function(tessaly_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION DeskLore)
endfunction()
