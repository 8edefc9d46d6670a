# Index files, index building, similarity search and the result file.
add_library(tessaly_engine_index STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/indexfiles.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/buildindex.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/indexcommit.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/indexcheck.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/searchwalk.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/search.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/resultfile.cpp)
target_include_directories(tessaly_engine_index PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tessaly_engine_index PUBLIC
  tessaly_engine_core tessaly_profiles tessaly_textextract tessaly_platform)

tessaly_add_test(indexfiles_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/indexfiles_test.cpp
                 LIBS tessaly_engine_index)
tessaly_add_test(searchwalk_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/searchwalk_test.cpp
                 LIBS tessaly_engine_index)
tessaly_add_test(resultfile_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resultfile_test.cpp
                 LIBS tessaly_engine_index)
tessaly_add_test(buildindex_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/buildindex_test.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/indexcheck_test.cpp
                 LIBS tessaly_engine_index tessaly_platform_testing)
tessaly_add_test(search_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/search_test.cpp
                 LIBS tessaly_engine_index)
tessaly_use_stub_converter(search_test)
tessaly_add_test(search_concurrency_test
                 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/search_concurrency_test.cpp
                 LIBS tessaly_engine_index)

tessaly_add_fuzzer(index_record_fuzz SOURCES ${PROJECT_SOURCE_DIR}/fuzz/index_record_fuzz.cpp
                   LIBS tessaly_engine_index)
# The consistency check of a DB's index files over damaged slot lists and lengths.
tessaly_add_fuzzer(index_check_fuzz SOURCES ${PROJECT_SOURCE_DIR}/fuzz/index_check_fuzz.cpp
                   LIBS tessaly_engine_index)
tessaly_add_fuzzer(find_similar_fuzz SOURCES ${PROJECT_SOURCE_DIR}/fuzz/find_similar_fuzz.cpp
                   LIBS tessaly_engine_index)
