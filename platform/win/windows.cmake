# The Windows side of the OS layer: win/*_win.cpp replace posix/*.cpp, and the POSIX
# tests give way to the Windows ones (run under Wine).
function(tessaly_use_windows_platform)
  get_target_property(sources tessaly_platform SOURCES)
  list(FILTER sources EXCLUDE REGEX "^posix/")
  file(GLOB windows_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win/*_win.cpp)
  set_property(TARGET tessaly_platform PROPERTY SOURCES ${sources} ${windows_sources})
  target_link_libraries(tessaly_platform PUBLIC shell32 advapi32)
endfunction()
cmake_language(DEFER CALL tessaly_use_windows_platform)

tessaly_add_test(platform_win_test SOURCES win/platform_win_test.cpp LIBS tessaly_platform)
# Stand-in for started programs: records its command line (tests of process start).
add_executable(tessaly_argrecorder ${CMAKE_CURRENT_SOURCE_DIR}/win/argrecorder_main.cpp)
if(TARGET platform_win_test)
  add_dependencies(platform_win_test tessaly_argrecorder)  # both land in this build folder
  # Its settings case removes and writes the summarizer's product key, which other suites
  # record an install root in: they take turns.
  set_tests_properties(platform_win_test PROPERTIES RESOURCE_LOCK tessaly_preview_product_key)
endif()
