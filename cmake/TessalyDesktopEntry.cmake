# SPDX-License-Identifier: GPL-3.0-or-later
# Writes an application entry from its template for one install layout; included at
# configure time and by the install step of a self-contained root.

# tessaly_desktop_exec_argument(OUT TEXT): TEXT as one argument of an Exec line, quoted
# when it holds a reserved character, as desktop/execline.cpp quotes program paths.
function(tessaly_desktop_exec_argument out text)
  if(text MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "`" "\\`" text "${text}")
    string(REPLACE "$" "\\$" text "${text}")
    set(text "\"${text}\"")
  endif()
  string(REPLACE "%" "%%" text "${text}")
  # The key file's own escape comes last: each backslash is doubled.
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# tessaly_write_desktop_entry(TEMPLATE OUTPUT PACKAGE | ROOT <install root>)
# PACKAGE: the commands in /usr/bin and the icons by theme name. ROOT: the programs in
# <root>/DeskLore and the icon files below <root>/share/icons.
function(tessaly_write_desktop_entry template output)
  cmake_parse_arguments(E "PACKAGE" "ROOT" "" ${ARGN})
  if(E_PACKAGE)
    set(KINFOLD /usr/bin/Kinfold)
    set(SUMMARY /usr/bin/tessaly-summary)
    set(KINFOLD_ICON tessaly-kinfold)
    set(SUMMARY_ICON tessaly-summary)
  else()
    tessaly_desktop_exec_argument(KINFOLD "${E_ROOT}/DeskLore/Kinfold")
    tessaly_desktop_exec_argument(SUMMARY "${E_ROOT}/DeskLore/tessaly-summary")
    # Icon is a plain string value: only the key file's escapes apply.
    set(icons "${E_ROOT}/share/icons/hicolor/scalable/apps")
    string(REPLACE "\\" "\\\\" icons "${icons}")
    set(KINFOLD_ICON "${icons}/tessaly-kinfold.svg")
    set(SUMMARY_ICON "${icons}/tessaly-summary.svg")
  endif()
  configure_file("${template}" "${output}" @ONLY)
endfunction()
