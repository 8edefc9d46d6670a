# Records, bigram vectors, language profiles and sentence scoring.
add_library(tessaly_engine_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/records.cpp)
target_include_directories(tessaly_engine_core PUBLIC ${PROJECT_SOURCE_DIR})
