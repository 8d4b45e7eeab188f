; The Windows installer: Skyloom for the current user alone, with no
; administrator, in %LOCALAPPDATA%\Programs\Skyloom, a Start-menu shortcut
; and an entry in Installed apps; its uninstaller removes all of that.
; An earlier Skyloom is removed by its own uninstaller first, so an upgrade
; leaves one set of files and one entry.
;
; make-installer.cmake compiles it from the ZIP's install tree, with:
;   VERSION       the version shown, e.g. 1.0.0
;   VERSION_QUAD  the same in four numbers, e.g. 1.0.0.0
;   STAGE         the install tree
;   FILE_LIST     the uninstaller's Delete and RMDir lines for that tree
;   ICON          skyloom.ico
;   OUTFILE       the installer to write
;   COPYRIGHT     the copyright line, e.g. "Copyright 2026 The Skyloom developers"
;   UNINSTALLER   the uninstaller that the first pass wrote
;   COMPRESSOR    optional: SetCompressor's arguments, "/SOLID lzma" if not given
;
; NSIS writes an uninstaller from the installer's own program, version
; information and all, so it would describe itself as the setup. So the
; uninstaller comes from a first pass of its own, compiled with
; UNINSTALLER_MAKER defined (and OUTFILE, UNINSTALLER the Windows path it
; writes to, ICON, VERSION, VERSION_QUAD, COPYRIGHT and FILE_LIST): a silent
; installer that describes itself as the uninstaller and only writes it;
; run once, it leaves the uninstaller that the second pass carries as a
; file.
Unicode true
Target amd64-unicode
; Smallest download by default; the tests' stand-in for an earlier version
; takes a quicker one.
!ifndef COMPRESSOR
  !define COMPRESSOR "/SOLID lzma"
!endif
SetCompressor ${COMPRESSOR}
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Skyloom"
; Campaign files, for this user only: Explorer opens a .skyloom with Skyloom.
!define CAMPAIGN_PROGID "Skyloom.Campaign"
!define PUBLISHER "The Skyloom developers"

Name "Skyloom"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Skyloom"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Skyloom ${VERSION}"
!ifdef UNINSTALLER_MAKER
  SilentInstall silent
  !define DESCRIPTION "Skyloom Uninstaller"
!else
  !define DESCRIPTION "Skyloom ${VERSION} Setup"
!endif

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "Skyloom"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${DESCRIPTION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}. MIT License."

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!ifdef UNINSTALLER_MAKER
  !define MUI_UNICON "${ICON}"
  !insertmacro MUI_UNPAGE_CONFIRM
  !insertmacro MUI_UNPAGE_INSTFILES
!else
  !define MUI_FINISHPAGE_RUN "$INSTDIR\skyloom.exe"
  !define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
  !define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
  !insertmacro MUI_PAGE_WELCOME
  !insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
  !insertmacro MUI_PAGE_DIRECTORY
  !insertmacro MUI_PAGE_INSTFILES
  !insertmacro MUI_PAGE_FINISH
!endif
!insertmacro MUI_LANGUAGE "English"

!ifdef UNINSTALLER_MAKER
Section "Uninstaller"
  WriteUninstaller "${UNINSTALLER}"
SectionEnd
!else

Section "Skyloom"
  ; An earlier install, wherever it went: its uninstaller runs in place
  ; (_?=) and is waited for, then removed with its folder.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  File "/oname=uninstall.exe" "${UNINSTALLER}"
  ; The shortcut starts the program in its own folder.
  CreateShortcut "$SMPROGRAMS\Skyloom.lnk" "$INSTDIR\skyloom.exe" "" "$INSTDIR\skyloom.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Skyloom"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\skyloom.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegStr HKCU "Software\Classes\.skyloom" "" "${CAMPAIGN_PROGID}"
  WriteRegStr HKCU "Software\Classes\${CAMPAIGN_PROGID}" "" "Skyloom campaign"
  WriteRegStr HKCU "Software\Classes\${CAMPAIGN_PROGID}\DefaultIcon" "" "$INSTDIR\skyloom.exe,0"
  WriteRegStr HKCU "Software\Classes\${CAMPAIGN_PROGID}\shell\open\command" "" '"$INSTDIR\skyloom.exe" "%1"'
  ; Explorer looks the type up again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  ; Installed apps shows the size in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd
!endif

!ifdef UNINSTALLER_MAKER
Section "Uninstall"
  ; Only the files the installer put there, so a folder chosen by hand
  ; keeps whatever else it holds.
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The user's folder of programs, if Skyloom's install made it and nothing
  ; else is in it.
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\Skyloom.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The type goes only while it is still Skyloom's: another program may
  ; have taken .skyloom since.
  ReadRegStr $0 HKCU "Software\Classes\.skyloom" ""
  ${If} $0 == "${CAMPAIGN_PROGID}"
    DeleteRegKey HKCU "Software\Classes\.skyloom"
  ${EndIf}
  DeleteRegKey HKCU "Software\Classes\${CAMPAIGN_PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
!endif
