# SPDX-License-Identifier: GPL-3.0-or-later
# Input generator for bench/converters.sh (tescvpdf and tescvwrd throughput).
add_executable(converters_makeinputs ${CMAKE_CURRENT_LIST_DIR}/converters_makeinputs.cpp)
