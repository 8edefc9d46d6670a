; SPDX-License-Identifier: GPL-3.0-or-later
; Windows installer of Tessaly: installs the staged program folder, writes the product keys,
; registers the Explorer extensions and writes an uninstaller that takes all of it back.
; Built by tools/build-installer.sh, which passes STAGING, FILELIST, VERSION and OUTFILE.

!ifndef STAGING | FILELIST | VERSION | OUTFILE
  !error "define STAGING, FILELIST, VERSION and OUTFILE (tools/build-installer.sh does)"
!endif

Unicode true
; The programs and extension DLLs are 64-bit: a 64-bit installer sees the native registry
; and system folder and can load the DLLs to register them.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Tessaly"
!define PRODUCT_KEY "Software\Tessaly"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaly"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tessaly"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
; The licence is shown for information: the GPL asks nobody to accept it to install or use
; the programs, so the page goes on with "Next" rather than "I Agree". Its text is also
; installed, as DeskLore\LICENSE.txt. (The path is relative to this script's folder,
; where makensis works.)
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenseNote)"
!insertmacro MUI_PAGE_LICENSE "../LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; German first: the user interface of the programs speaks German.
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

LangString LicenseNote ${LANG_GERMAN} "Tessaly ist freie Software unter der GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version. Um Tessaly zu installieren und zu benutzen, müssen Sie ihr nicht zustimmen."
LangString LicenseNote ${LANG_ENGLISH} "Tessaly is free software under the GNU General Public License, version 3 or (at your option) any later version. You need not accept it to install and use Tessaly."
LangString RegisterFailed ${LANG_GERMAN} "Die Explorer-Erweiterung $0 konnte nicht registriert werden. Fehlen Administratorrechte?"
LangString RegisterFailed ${LANG_ENGLISH} "The Explorer extension $0 could not be registered. Are administrator rights missing?"
LangString StartMenuFinder ${LANG_GERMAN} "Tessaly Kinfold"
LangString StartMenuFinder ${LANG_ENGLISH} "Tessaly Kinfold"
LangString UninstallOld ${LANG_GERMAN} "Tessaly ist bereits in $0 installiert. Bitte zuerst deinstallieren."
LangString UninstallOld ${LANG_ENGLISH} "Tessaly is already installed in $0. Please uninstall it first."

; The file list (InstallFiles and RemoveFiles) is generated from the staging folder, so
; the uninstaller removes exactly the files this installer wrote.
!include "${FILELIST}"

; Registers one extension DLL; a failure is shown (the log in silent mode) and aborts,
; because an installation whose Explorer menus do not work is no installation.
!macro RegisterExtension name
  ClearErrors
  RegDLL "$INSTDIR\DeskLore\${name}"
  ${If} ${Errors}
    StrCpy $0 "${name}"
    MessageBox MB_ICONSTOP "$(RegisterFailed)" /SD IDOK
    Abort
  ${EndIf}
!macroend

; Unregisters one extension DLL while the file still exists; failures change nothing.
!macro UnregisterExtension name
  ${If} ${FileExists} "$INSTDIR\DeskLore\${name}"
    UnRegDLL "$INSTDIR\DeskLore\${name}"
  ${EndIf}
!macroend

; The tooltip extension's unregistration keeps each type's tooltip slot, since that slot
; is the type's one and may have been another program's before. After the DLLs are gone
; a slot that still names our class points nowhere: it goes, with a "shellex" key it
; leaves empty. A slot another program has taken over meanwhile stays.
!define TOOLTIP_SLOT "shellex\{00021500-0000-0000-C000-000000000046}"
!define TOOLTIP_CLASS "{4A8E2B71-3C5D-11d6-9F12-6B7C8D9E0101}"
!macro RemoveTooltipSlot type
  ReadRegStr $0 HKCR "${type}\${TOOLTIP_SLOT}" ""
  ${If} $0 == "${TOOLTIP_CLASS}"
    DeleteRegKey HKCR "${type}\${TOOLTIP_SLOT}"
    DeleteRegKey /ifempty HKCR "${type}\shellex"
  ${EndIf}
!macroend

Function .onInit
  SetRegView 64
  ; A second installation would leave the first one's files and registrations orphaned.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\Uninstall.exe"
    MessageBox MB_ICONSTOP "$(UninstallOld)" /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section "Tessaly" SecMain
  SectionIn RO
  SetRegView 64
  SetShellVarContext all

  SetOutPath "$INSTDIR\DeskLore"
  !insertmacro InstallFiles
  ; The temp folder of the programs: document list, result file, converter scratch files.
  CreateDirectory "$INSTDIR\tmp"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The programs and extensions find the install root here.
  WriteRegStr HKLM "${PRODUCT_KEY}\Kinfold" "Path" "$INSTDIR"
  WriteRegStr HKLM "${PRODUCT_KEY}\Glimpse" "Path" "$INSTDIR"
  WriteRegStr HKLM "${PRODUCT_KEY}\Preview" "Path" "$INSTDIR"

  !insertmacro RegisterExtension "TessalyDFR.dll"
  !insertmacro RegisterExtension "TessalyC.dll"
  !insertmacro RegisterExtension "TessalyT.dll"

  ; Only the finder has a window worth a start-menu entry; the command-line programs and
  ; readerlink (started from the documentation) get none. No entry while it is not built.
!if /FileExists "${STAGING}\DeskLore\Kinfold.exe"
  CreateDirectory "$SMPROGRAMS\Tessaly"
  CreateShortCut "$SMPROGRAMS\Tessaly\$(StartMenuFinder).lnk" "$INSTDIR\DeskLore\Kinfold.exe"
!endif
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all

  ; The extensions first, while their DLLs still exist to unregister themselves.
  !insertmacro UnregisterExtension "TessalyDFR.dll"
  !insertmacro UnregisterExtension "TessalyC.dll"
  !insertmacro UnregisterExtension "TessalyT.dll"
  !insertmacro RemoveTooltipSlot ".txt"
  !insertmacro RemoveTooltipSlot "txtfile"
  !insertmacro RemoveTooltipSlot ".pdf"
  !insertmacro RemoveTooltipSlot "AcroExch.Document"
  !insertmacro RemoveTooltipSlot ".xml"
  !insertmacro RemoveTooltipSlot ".htm"
  !insertmacro RemoveTooltipSlot ".html"
  !insertmacro RemoveTooltipSlot "htmlfile"
  !insertmacro RemoveTooltipSlot "wordhtmlfile"
  !insertmacro RemoveTooltipSlot ".doc"
  !insertmacro RemoveTooltipSlot "WordDocument"
  !insertmacro RemoveTooltipSlot "Word.Document"
  !insertmacro RemoveTooltipSlot "Word.Document.1"
  !insertmacro RemoveTooltipSlot "Word.Document.6"
  !insertmacro RemoveTooltipSlot "Word.Document.8"
  !insertmacro RemoveTooltipSlot "Wordpad.Document.1"
  !insertmacro RemoveTooltipSlot ".docx"
  !insertmacro RemoveTooltipSlot ".docm"
  !insertmacro RemoveTooltipSlot ".dotx"
  !insertmacro RemoveTooltipSlot ".dotm"
  !insertmacro RemoveTooltipSlot ".xlsx"
  !insertmacro RemoveTooltipSlot ".xlsm"
  !insertmacro RemoveTooltipSlot ".xltx"
  !insertmacro RemoveTooltipSlot ".xltm"
  !insertmacro RemoveTooltipSlot ".pptx"
  !insertmacro RemoveTooltipSlot ".pptm"
  !insertmacro RemoveTooltipSlot ".potx"
  !insertmacro RemoveTooltipSlot ".potm"
  !insertmacro RemoveTooltipSlot ".odt"
  !insertmacro RemoveTooltipSlot ".ott"
  !insertmacro RemoveTooltipSlot ".ods"
  !insertmacro RemoveTooltipSlot ".ots"
  !insertmacro RemoveTooltipSlot ".odp"
  !insertmacro RemoveTooltipSlot ".otp"
  !insertmacro RemoveTooltipSlot ".epub"
  !insertmacro RemoveTooltipSlot ".rtf"
  !insertmacro RemoveTooltipSlot ".md"
  !insertmacro RemoveTooltipSlot ".markdown"
  !insertmacro RemoveTooltipSlot ".eml"
  !insertmacro RemoveTooltipSlot ".mbox"
  !insertmacro RemoveTooltipSlot "Word.Document.12"

!if /FileExists "${STAGING}\DeskLore\Kinfold.exe"
  Delete "$SMPROGRAMS\Tessaly\$(StartMenuFinder).lnk"
  RMDir "$SMPROGRAMS\Tessaly"
!endif

  !insertmacro RemoveFiles
  ; The programs' lock beside the catalogue is theirs, not the user's: it goes; the
  ; catalogue stays.
  Delete "$INSTDIR\DeskLore\dbdescription.xml.lock"
  ; Without /r: the DB catalogue and whatever else the user keeps there stays.
  RMDir "$INSTDIR\DeskLore"
  ; The temp folder holds nothing but the programs' scratch files.
  RMDir /r "$INSTDIR\tmp"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegValue HKLM "${PRODUCT_KEY}\Kinfold" "Path"
  DeleteRegValue HKLM "${PRODUCT_KEY}\Glimpse" "Path"
  DeleteRegValue HKLM "${PRODUCT_KEY}\Preview" "Path"
  DeleteRegKey /ifempty HKLM "${PRODUCT_KEY}\Kinfold"
  DeleteRegKey /ifempty HKLM "${PRODUCT_KEY}\Glimpse"
  DeleteRegKey /ifempty HKLM "${PRODUCT_KEY}\Preview"
  DeleteRegKey /ifempty HKLM "${PRODUCT_KEY}"
  ; Last: while this key exists the uninstallation has not finished.
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
