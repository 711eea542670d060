; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, made by scripts/windows-installer.sh with Debian's
; makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder> -DLISTS=<folder> -DOUTFILE=<setup.exe>
;     -DICON=<.ico> -DLICENSE=<licence shown> -DINSTALLED_KB=<size> conolux.nsi
; STAGE holds the installed tree (the program, its DLLs, the reference
; folder, the fonts, the licences); LISTS the two lists written from it,
; files.nsh (what to install) and unfiles.nsh (what to remove), so the
; uninstaller removes exactly the files the installer put there and leaves
; anything the user added.
; /S installs, and uninstalls, without a question.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Conolux"

Name "Conolux ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Conolux"
; A folder chosen earlier is offered again.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "Conolux ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Conolux"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Conolux ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "GNU GPL 3.0 or later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Conolux necesita Windows de 64 bits." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Conolux"
  !include "${LISTS}\files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The program reads its notes and documents from the current folder: the
  ; entry starts it in the reference folder (a shortcut's working folder is
  ; the output path of the moment it is made).
  SetOutPath "$INSTDIR\reference"
  CreateShortCut "$SMPROGRAMS\Conolux.lnk" "$INSTDIR\conolux.exe" "" "$INSTDIR\conolux.exe" 0
  SetOutPath "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Conolux"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\conolux.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KB}
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Conolux.lnk"
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  ; Only empty folders go: whatever the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
