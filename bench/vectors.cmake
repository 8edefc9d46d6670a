# Throughput of the text-intake core (plain-text reading, bigram vectors, profile
# subtraction, sentence scoring) against a bare byte-pair count; bench/vectors.sh runs it.
add_executable(tessaly-bench-vectors ${CMAKE_CURRENT_LIST_DIR}/vectors_bench.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/peakmemory.cpp)
target_link_libraries(tessaly-bench-vectors PRIVATE tessaly_textextract tessaly_profiles
                                                    tessaly_engine_core)
target_compile_definitions(tessaly-bench-vectors PRIVATE
                           TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
