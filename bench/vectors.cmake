# SPDX-License-Identifier: GPL-3.0-or-later
# Throughput of the text-intake core (plain-text reading, bigram vectors, profile
# subtraction, sentence scoring) against a bare byte-pair count; bench/vectors.sh runs it.
add_executable(tessaly-vectors-bench ${CMAKE_CURRENT_LIST_DIR}/vectors_bench.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/peakmemory.cpp)
target_link_libraries(tessaly-vectors-bench PRIVATE tessaly_textextract_core
  tessaly_retrieval_profiles
                                                    tessaly_engine_core)
target_compile_definitions(tessaly-vectors-bench PRIVATE
                           TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
