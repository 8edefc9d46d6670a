# SPDX-License-Identifier: GPL-3.0-or-later
# Text extraction of the sample corpus as UTF-8 and UTF-16 beside the same corpus as
# ISO-8859-1: what the decoding step costs; bench/decoding.sh runs it.
add_executable(tessaly-decoding-bench ${CMAKE_CURRENT_LIST_DIR}/decoding_bench.cpp)
target_link_libraries(tessaly-decoding-bench PRIVATE tessaly_textextract_core)
target_compile_definitions(tessaly-decoding-bench PRIVATE
                           TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
