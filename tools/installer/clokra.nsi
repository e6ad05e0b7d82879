; Windows installer of the VGA Clokra suite (x86 build).
;   makensis -DOUT=<program folder> -DVERSION=<x.y.z> -DOUTFILE=<setup.exe> clokra.nsi
; Every file of the program folder is listed here by name (a test compares
; the list with the folder), so nothing is installed by accident.

Unicode true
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

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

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
!insertmacro MUI_PAGE_COMPONENTS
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
  ; The card folders hold the user's settings (save.ini): an update keeps them.
  SetOverwrite ifnewer
  File /r "${OUT}/config"
  SetOverwrite on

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
  !insertmacro OptionalFile "MAPI32.ini"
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

Function .onInit
  ${If} ${FileExists} "$SYSDIR\atipdlxx.dll"
    !insertmacro UnselectSection ${SecBoard}
  ${EndIf}
  ; A registered mail program serves the alerts already.
  ReadRegStr $0 HKLM "Software\Clients\Mail" ""
  ${If} $0 != ""
    !insertmacro UnselectSection ${SecMail}
  ${EndIf}
FunctionEnd

LangString KEEP_DATA ${LANG_ENGLISH} "Keep your monitor settings (save.ini) and the error log (Error.log)?"
LangString KEEP_DATA ${LANG_GERMAN} "Ihre Überwachungseinstellungen (save.ini) und das Fehlerprotokoll (Error.log) behalten?"

Section "Uninstall"
  ; The programs' start entries
  DeleteRegValue HKLM "${RUN_KEY}" "VGA Clokra"
  DeleteRegValue HKLM "${RUN_KEY}" "VGAPACE"
  DeleteRegValue HKLM "${RUN_KEY}" "HDTVStartup"
  DeleteRegValue HKLM "${RUN_KEY}" "Mode Sense"

  Delete "$INSTDIR\Tacmon.exe"
  Delete "$INSTDIR\ClockBoot.exe"
  Delete "$INSTDIR\HDTV.exe"
  Delete "$INSTDIR\HDTV.cfg"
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
  Delete "$INSTDIR\MAPI32.ini"

  MessageBox MB_YESNO|MB_ICONQUESTION "$(KEEP_DATA)" /SD IDNO IDYES keep
    RMDir /r "$INSTDIR\config"
    Delete "$INSTDIR\Error.log"
    Goto data_done
  keep:
    ; Only the user's files stay: the shipped descriptions go.
    Delete "$INSTDIR\config\Chip.ini"
    FindFirst $0 $1 "$INSTDIR\config\*.*"
    ${While} $1 != ""
      ${If} $1 != "."
      ${AndIf} $1 != ".."
        Delete "$INSTDIR\config\$1\Chip.ini"
        Delete "$INSTDIR\config\$1\def.ini"
      ${EndIf}
      FindNext $0 $1
    ${EndWhile}
    FindClose $0
  data_done:

  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES\Orvo"

  SetShellVarContext all
  RMDir /r "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
