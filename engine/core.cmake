# Records, bigram vectors, language profiles and sentence scoring.
add_library(tessaly_engine_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/records.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sentencepool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bigram.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/profile.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scoring.cpp)
target_include_directories(tessaly_engine_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tessaly_engine_core PUBLIC tessaly_platform)
# The vector loops run over all 3249 slots of every sentence vector; -O3 lets the
# compiler vectorize them (debug builds keep their flags).
set_source_files_properties(
  ${CMAKE_CURRENT_SOURCE_DIR}/bigram.cpp ${CMAKE_CURRENT_SOURCE_DIR}/profile.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scoring.cpp
  PROPERTIES COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O3>")
# bigram.cpp computes its 65,536-entry pair table at compile time, past clang's default
# constexpr step limit (g++ has no such limit on loops of this size).
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/bigram.cpp APPEND PROPERTY COMPILE_OPTIONS
  "$<$<CXX_COMPILER_ID:Clang>:-fconstexpr-steps=100000000>")

tessaly_add_test(bigram_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bigram_test.cpp
                 LIBS tessaly_engine_core)
tessaly_add_test(profile_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/profile_test.cpp
                 LIBS tessaly_engine_core)
tessaly_add_test(scoring_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scoring_test.cpp
                 LIBS tessaly_engine_core)

tessaly_add_fuzzer(profile_fuzz SOURCES ${PROJECT_SOURCE_DIR}/fuzz/profile_fuzz.cpp
                   LIBS tessaly_engine_core)
tessaly_add_test(sentencepool_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sentencepool_test.cpp
                 LIBS tessaly_engine_core)
