; Windows installer of the VGA Clokra suite (x86 build).
;   makensis -DOUT=<program folder> -DVERSION=<x.y.z> -DOUTFILE=<setup.exe> clokra.nsi
; Every file of the program folder is listed here by name (a test compares
; the list with the folder), so nothing is installed by accident.

; ANSI, so that one installer runs on Windows 95 to 11 (a Unicode one does not
; start on 95, 98 and Me).
Unicode false
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!ifndef OUT
  !error "define OUT, the x86 program folder"
!endif
!ifndef VERSION
  !define VERSION "1.0.0"
!endif
!ifndef OUTFILE
  !define OUTFILE "VGAClokra-${VERSION}-setup.exe"
!endif

!define PRODUCT "VGA Clokra"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VGAClokra"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; Exit codes of a refused installation or removal (also in silent mode).
!define EXIT_RUNNING 3
!define EXIT_NO_ADMIN 740

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "WinVer.nsh"
!include "FileFunc.nsh"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Orvo\VGA Clokra"
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "Orvo"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) Orvo"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ComponentsLeave
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tacmon.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

; A file that a later build adds is installed when it is there.
!macro OptionalFile name
  !if /FileExists "${OUT}/${name}"
    File "${OUT}/${name}"
  !endif
!macroend

; The folder of an earlier installation, empty on a first one.
Var PreviousInstall
; 1 when the uninstaller removes the user's settings too.
Var RemoveSettings

Section "!${PRODUCT}" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${OUT}/Tacmon.exe"
  File "${OUT}/ClockBoot.exe"
  !insertmacro OptionalFile "HDTV.exe"
  !insertmacro OptionalFile "ModeSense.exe"
  !insertmacro OptionalFile "CardProbe.dll"
  !insertmacro OptionalFile "UipackDEU.dll"
  File "${OUT}/ravn.sys"
  File "${OUT}/Root.ini"
  File /r "${OUT}/skin"
  ; The card descriptions and defaults are replaced by an update; the user's
  ; settings (save.ini in each card folder, HDTV.cfg) only come when absent.
  File /r /x save.ini "${OUT}/config"
  SetOverwrite off
  SetOutPath "$INSTDIR\config"
  File /r "${OUT}/config/save.ini"
  SetOutPath "$INSTDIR"
  !insertmacro OptionalFile "HDTV.cfg"
  SetOverwrite on

  !if /FileExists "${OUT}/ModeSense.exe"
    ; The mode notice starts at logon. An update keeps the user's choice not
    ; to see it again (the program removed the value).
    ReadRegStr $0 HKLM "${RUN_KEY}" "Mode Sense"
    ${If} $PreviousInstall == ""
    ${OrIf} $0 != ""
      WriteRegStr HKLM "${RUN_KEY}" "Mode Sense" "$\"$INSTDIR\ModeSense.exe$\""
    ${EndIf}
  !endif

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "Orvo"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$\"$INSTDIR\Tacmon.exe$\""
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" "$\"$INSTDIR\Uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\Tacmon.exe"
  !if /FileExists "${OUT}/HDTV.exe"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}\HDTV.lnk" "$INSTDIR\HDTV.exe"
  !endif
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"
SectionEnd

; The replacement display libraries: for trying the suite without the board's
; driver. Off when the driver's own library is installed.
Section "Virtual board (no driver needed)" SecBoard
  SetOutPath "$INSTDIR"
  File "${OUT}/atipdlxx.dll"
  File "${OUT}/ATISTCLK.DLL"
  File "${OUT}/vboardctl.exe"
  File "${OUT}/vboard.ini"
SectionEnd

; Mail alerts over SMTP for machines without a mail program. Placed beside the
; programs it takes precedence over the system's Simple MAPI.
Section "SMTP mail sender" SecMail
  SetOutPath "$INSTDIR"
  File "${OUT}/MAPI32.DLL"
  File "${OUT}/SmtpPassword.exe"
  ; The mail settings are the user's: an update keeps them.
  SetOverwrite off
  !insertmacro OptionalFile "MAPI32.ini"
  SetOverwrite on
SectionEnd

; The programs load the display library from their own folder first: without
; the virtual board chosen, an earlier installation's copy must go, or it
; would stand in for the driver.
Section "-Virtual board removal"
  ${IfNot} ${SectionIsSelected} ${SecBoard}
    Delete "$INSTDIR\atipdlxx.dll"
    Delete "$INSTDIR\ATISTCLK.DLL"
    Delete "$INSTDIR\vboardctl.exe"
    Delete "$INSTDIR\vboard.ini"
  ${EndIf}
SectionEnd

LangString DESC_Main ${LANG_ENGLISH} "The monitor program, its companions, the skin and the card descriptions."
LangString DESC_Board ${LANG_ENGLISH} "Simulated board libraries for use without the display driver."
LangString DESC_Mail ${LANG_ENGLISH} "Sends e-mail alerts through an SMTP server when no mail program is installed."
LangString DESC_Main ${LANG_GERMAN} "Das Überwachungsprogramm, seine Begleiter, die Oberfläche und die Kartenbeschreibungen."
LangString DESC_Board ${LANG_GERMAN} "Simulierte Kartenbibliotheken für den Betrieb ohne Grafiktreiber."
LangString DESC_Mail ${LANG_GERMAN} "Sendet E-Mail-Warnungen über einen SMTP-Server, wenn kein Mailprogramm installiert ist."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} $(DESC_Main)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecBoard} $(DESC_Board)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMail} $(DESC_Mail)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

LangString NEED_ADMIN ${LANG_ENGLISH} "${PRODUCT} is installed and removed for all users of this computer. Please log on as an administrator (or start the program with $\"Run as administrator$\") and try again."
LangString NEED_ADMIN ${LANG_GERMAN} "${PRODUCT} wird für alle Benutzer dieses Computers installiert und entfernt. Bitte melden Sie sich als Administrator an (oder starten Sie das Programm mit $\"Als Administrator ausführen$\") und versuchen Sie es erneut."
LangString RUNNING ${LANG_ENGLISH} "$2 is running. Please close it, then choose Retry."
LangString RUNNING ${LANG_GERMAN} "$2 läuft. Bitte beenden Sie das Programm und wählen Sie dann Wiederholen."
LangString BOARD_WARN ${LANG_ENGLISH} "The board's display driver is installed. With the virtual board, ${PRODUCT} shows simulated readings instead of the board's own, and overclocking and fan settings do not reach the board.$\n$\nInstall the virtual board anyway?"
LangString BOARD_WARN ${LANG_GERMAN} "Der Grafiktreiber der Karte ist installiert. Mit der virtuellen Karte zeigt ${PRODUCT} simulierte Messwerte statt der Werte der Karte, und Übertaktung und Lüftereinstellungen erreichen die Karte nicht.$\n$\nDie virtuelle Karte trotzdem installieren?"
LangString KEEP_DATA ${LANG_ENGLISH} "Keep your settings (monitor settings, HDTV and mail settings, the error log and the settings in the registry)?"
LangString KEEP_DATA ${LANG_GERMAN} "Ihre Einstellungen behalten (Überwachungs-, HDTV- und Mail-Einstellungen, das Fehlerprotokoll und die Einstellungen in der Registrierung)?"

; On the NT family only an administrator can write the program folder, the
; machine's Run values and settings: refuse before anything is changed.
; Under Wine every user is an administrator: a test build (-DTEST_BUILD) takes
; the account type from CLOKRA_TEST_ACCOUNT_TYPE when it is set. The released
; installer has no such entry.
!macro RequireAdminFunction un
Function ${un}RequireAdmin
  ${If} ${IsNT}
    UserInfo::GetAccountType
    Pop $0
    !ifdef TEST_BUILD
      ReadEnvStr $1 CLOKRA_TEST_ACCOUNT_TYPE
      ${If} $1 != ""
        StrCpy $0 $1
      ${EndIf}
    !endif
    ${If} $0 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "$(NEED_ADMIN)" /SD IDOK
      SetErrorLevel ${EXIT_NO_ADMIN}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro RequireAdminFunction ""
!insertmacro RequireAdminFunction "un."

; A running program of the suite: its mark (a named mutex) in this session,
; or its program file held open, as a copy in another session holds it.
; Sets $2 to the program's name.
!macro RunningMark mutex title
  ${If} $2 == ""
    System::Call 'kernel32::OpenMutexA(i 0x00100000, i 0, t "${mutex}") i .r1'
    ${If} $1 <> 0
      System::Call 'kernel32::CloseHandle(i r1)'
      StrCpy $2 "${title}"
    ${EndIf}
  ${EndIf}
!macroend
!macro RunningFile file title
  ${If} $2 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${file}"
    ClearErrors
    FileOpen $1 "$INSTDIR\${file}" a
    ${If} ${Errors}
      StrCpy $2 "${title}"
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend

; Asks the user to close running programs of the suite (Retry/Cancel); on
; Cancel, and always in silent mode, ends with EXIT_RUNNING before anything
; is changed.
!macro RefuseWhileRunningFunction un
Function ${un}RefuseWhileRunning
  Push $1
  Push $2
  retry:
  StrCpy $2 ""
  !insertmacro RunningMark "Orvo Tacmon" "${PRODUCT}"
  !insertmacro RunningMark "Orvo HDTV" "HDTV"
  !insertmacro RunningMark "Orvo ModeSense" "ModeSense"
  !insertmacro RunningFile "Tacmon.exe" "${PRODUCT}"
  !insertmacro RunningFile "HDTV.exe" "HDTV"
  !insertmacro RunningFile "ModeSense.exe" "ModeSense"
  !insertmacro RunningFile "ClockBoot.exe" "ClockBoot"
  ${If} $2 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RUNNING)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${EXIT_RUNNING}
    Quit
  ${EndIf}
  Pop $2
  Pop $1
FunctionEnd
!macroend
!insertmacro RefuseWhileRunningFunction ""
!insertmacro RefuseWhileRunningFunction "un."

Function .onInit
  Call RequireAdmin
  ReadRegStr $PreviousInstall HKLM "${UNINST_KEY}" "InstallLocation"
  Call RefuseWhileRunning
  ${If} ${FileExists} "$SYSDIR\atipdlxx.dll"
    !insertmacro UnselectSection ${SecBoard}
  ${EndIf}
  ; A registered mail program serves the alerts already.
  ReadRegStr $0 HKLM "Software\Clients\Mail" ""
  ${If} $0 != ""
    !insertmacro UnselectSection ${SecMail}
  ${EndIf}
FunctionEnd

Function ComponentsLeave
  ${If} ${SectionIsSelected} ${SecBoard}
  ${AndIf} ${FileExists} "$SYSDIR\atipdlxx.dll"
    MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "$(BOARD_WARN)" /SD IDOK IDOK +2
    Abort
  ${EndIf}
FunctionEnd

; The folder chosen may hold another copy of the programs.
Function DirectoryLeave
  Call RefuseWhileRunning
FunctionEnd

Function un.onInit
  Call un.RequireAdmin
  Call un.RefuseWhileRunning
  ; A silent removal keeps the settings unless /REMOVESETTINGS is given.
  StrCpy $RemoveSettings 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The programs' start entries
  DeleteRegValue HKLM "${RUN_KEY}" "VGA Clokra"
  DeleteRegValue HKLM "${RUN_KEY}" "VGAPACE"
  DeleteRegValue HKLM "${RUN_KEY}" "HDTVStartup"
  DeleteRegValue HKLM "${RUN_KEY}" "Mode Sense"
  ; Vista and later: the programs that need administrator rights start from
  ; scheduled tasks of the same names.
  ${If} ${AtLeastWinVista}
    nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /F /TN "VGA Clokra"'
    Pop $0
    nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /F /TN "HDTVStartup"'
    Pop $0
  ${EndIf}

  Delete "$INSTDIR\Tacmon.exe"
  Delete "$INSTDIR\ClockBoot.exe"
  Delete "$INSTDIR\HDTV.exe"
  Delete "$INSTDIR\ModeSense.exe"
  Delete "$INSTDIR\CardProbe.dll"
  Delete "$INSTDIR\UipackDEU.dll"
  Delete "$INSTDIR\ravn.sys"
  Delete "$INSTDIR\Root.ini"
  Delete "$INSTDIR\Log.txt"
  RMDir /r "$INSTDIR\skin"
  Delete "$INSTDIR\atipdlxx.dll"
  Delete "$INSTDIR\ATISTCLK.DLL"
  Delete "$INSTDIR\vboardctl.exe"
  Delete "$INSTDIR\vboard.ini"
  Delete "$INSTDIR\MAPI32.DLL"
  Delete "$INSTDIR\SmtpPassword.exe"

  ${If} $RemoveSettings != 1
  ${AndIfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION "$(KEEP_DATA)" IDYES +2
    StrCpy $RemoveSettings 1
  ${EndIf}
  ${If} $RemoveSettings == 1
    RMDir /r "$INSTDIR\config"
    Delete "$INSTDIR\Error.log"
    Delete "$INSTDIR\HDTV.cfg"
    Delete "$INSTDIR\MAPI32.ini"
    Delete "$INSTDIR\MAPI32.log"
    Delete "$INSTDIR\MAPI32.old.log"
    DeleteRegKey HKLM "Software\Orvo\VgaMonitor"
    DeleteRegKey HKLM "Software\Orvo\VGAPACE"
    DeleteRegKey /ifempty HKLM "Software\Orvo"
    DeleteRegKey HKCU "Software\Orvo\VOVEROVUR"
    DeleteRegKey /ifempty HKCU "Software\Orvo"
    ; The mail settings and delivery log and the virtual board's state kept
    ; for the user who runs the removal
    SetShellVarContext current
    Delete "$APPDATA\Orvo\VGA Clokra\MAPI32.ini"
    Delete "$APPDATA\Orvo\VGA Clokra\MAPI32.log"
    Delete "$APPDATA\Orvo\VGA Clokra\MAPI32.old.log"
    RMDir "$APPDATA\Orvo\VGA Clokra"
    RMDir "$APPDATA\Orvo"
    Delete "$LOCALAPPDATA\Orvo\VirtualBoard\board.dat"
    RMDir "$LOCALAPPDATA\Orvo\VirtualBoard"
    RMDir "$LOCALAPPDATA\Orvo"
  ${Else}
    ; Only the user's files stay: the shipped descriptions go.
    Delete "$INSTDIR\config\Chip.ini"
    FindFirst $0 $1 "$INSTDIR\config\*.*"
    ${While} $1 != ""
      ${If} $1 != "."
      ${AndIf} $1 != ".."
        Delete "$INSTDIR\config\$1\Chip.ini"
        Delete "$INSTDIR\config\$1\def.ini"
        RMDir "$INSTDIR\config\$1"
      ${EndIf}
      FindNext $0 $1
    ${EndWhile}
    FindClose $0
    RMDir "$INSTDIR\config"
  ${EndIf}

  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES\Orvo"

  SetShellVarContext all
  RMDir /r "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
