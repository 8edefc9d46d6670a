// SPDX-License-Identifier: GPL-3.0-or-later
// Resource numbers and control ids of Kinfold.exe, shared by kinfold.rc and the code.
#pragma once

#define IDI_KINFOLD 128          // window icon, large and small
#define IDD_KINFOLD 129          // the main dialog template
#define IDR_LISTPAGE 205         // the list panes' HTML page

#define IDC_DBLIST 1001          // DB list pane host
#define IDC_RESULTLIST 1002      // result list pane host
#define IDC_THRESHOLD 1003       // threshold drop-down list
#define IDC_DBNAME 1004          // name of the selected DB
#define IDC_REMOVEDB 1005        // "DB &loeschen"
#define IDC_BUILDDB 1007         // "DB &aktualisieren" / "DB erstellen"
#define IDC_PATHFIELD 1008       // document path, or the build folder during a build
#define IDC_PROGRESS 1009        // progress bar

// The window class of the two pane hosts; its window text names the browser control.
#define KINFOLD_PANE_HOST_CLASS "TessalyPaneHost"
