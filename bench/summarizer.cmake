# SPDX-License-Identifier: GPL-3.0-or-later
# Summarizer benchmark: a small runner that starts the contenders' command lines and
# totals their times; bench/summarizer.sh compares Tessaly-Preview with ots through it.
add_executable(tessaly-summarizer-bench ${CMAKE_CURRENT_LIST_DIR}/summarizer_bench.cpp)
target_link_libraries(tessaly-summarizer-bench PRIVATE tessaly_platform_core)
