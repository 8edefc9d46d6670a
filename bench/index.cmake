# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmark program of index building and search; bench/index.sh runs it.
add_executable(tessaly-index-bench ${CMAKE_CURRENT_SOURCE_DIR}/index_bench.cpp)
target_link_libraries(tessaly-index-bench PRIVATE tessaly_retrieval_index)
