; The Windows installer of the client: a 64-bit NSIS setup program, built on Linux by
; makensis from the mingw build (packaging/windows/CMakeLists.txt passes the defines below).
;
;   CLIENT_EXE     the QuenTessal.exe to install
;   CLIENT_ICON    the client's icon (.ico), also the setup program's
;   VERSION        the client's version text (the Apps & features entry shows it)
;   VERSION4       the same padded to four parts: the setup program's version resource,
;                  which the client compares with the version the update INI announces
;   PUBLISHER      the publisher of the entry (the name the setup program is signed by)
;   INSTALL_TYPE   "Install"/"InstallType" written into the player's settings file
;   REFER          a channel build's "Common"/"Refer"; empty writes none (the client then
;                  uses its default)
;   OUTFILE        the setup program to write
;   SIGN_CERT, SIGN_KEY, SIGN_OPTIONS, OSSLSIGNCODE
;                  when given, uninstall.exe is signed with them (osslsigncode's -certs,
;                  -key and further options) before it goes into the setup program, which
;                  the build signs afterwards
;
; Switches: /S installs (or, for uninstall.exe, uninstalls) silently; /RIZIDOVUV, which the
; client passes with /S when it starts a downloaded installer, is the in-place upgrade:
; nothing is asked, the running client is waited for, the files and the entry are
; replaced, the settings file and the shortcuts are left as they are, no install report is
; sent, and the new client is started. README "Installing on Windows" describes each.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Velmora"
!define CLIENT "QuenTessal.exe"
!define CLIENT_CLASS "QuenTessal"
!define CLIENT_MUTEX "Local\QuenTessal.OneRun"
!define UM_EXIT_APP 1225
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define EMULATION_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"
; The latest document mode of the system's browser control, forced whatever the page says.
!define EMULATION_MODE 11001
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Velmora"
; The client's data folder under the player's roaming application data.
!define DATA_PARENT "KestoMarwen游戏"
!define DATA_FOLDER "KestoMarwen游戏\vlmr"
; How long the setup program waits for a running client to end, in 100 ms steps.
!define CLIENT_WAIT_STEPS 300

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${CLIENT_ICON}"
UninstallIcon "${CLIENT_ICON}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!ifdef SIGN_CERT
  !uninstfinalize '"${OSSLSIGNCODE}" sign -h sha256 -n "${PRODUCT}" -certs "${SIGN_CERT}" -key "${SIGN_KEY}" ${SIGN_OPTIONS} -in "%1" -out "%1.signed" && mv -f "%1.signed" "%1"'
!endif

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var upgrade  ; 1 when started with /RIZIDOVUV

; Asks every running client of this user's session to end (UM_EXIT_APP to each window of its
; class, as the client's own report paths end) and waits, at most CLIENT_WAIT_STEPS x 100 ms,
; until none holds the one-run mutex and the installed program can be written. Sets the
; error flag when a client is still there.
!macro WAIT_FOR_CLIENT prefix
Function ${prefix}WaitForClient
  Push $0
  Push $1
  Push $2
  StrCpy $0 0
  StrCpy $1 0
  ask:
    FindWindow $1 "${CLIENT_CLASS}" "" 0 $1
    ${If} $1 != 0
      System::Call 'user32::PostMessageW(p r1, i ${UM_EXIT_APP}, p 0, p 0)'
      Goto ask
    ${EndIf}
  check:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${CLIENT_MUTEX}") p.r2'
    ${If} $2 P<> 0
      System::Call 'kernel32::CloseHandle(p r2)'
      Goto busy
    ${EndIf}
    ${IfNot} ${FileExists} "$INSTDIR\${CLIENT}"
      Goto done
    ${EndIf}
    ClearErrors
    FileOpen $2 "$INSTDIR\${CLIENT}" a
    IfErrors busy
    FileClose $2
    Goto done
  busy:
    IntOp $0 $0 + 1
    IntCmp $0 ${CLIENT_WAIT_STEPS} timeout
    Sleep 100
    Goto check
  timeout:
    Pop $2
    Pop $1
    Pop $0
    SetErrors
    Return
  done:
    Pop $2
    Pop $1
    Pop $0
    ClearErrors
FunctionEnd
!macroend
!insertmacro WAIT_FOR_CLIENT ""
!insertmacro WAIT_FOR_CLIENT "un."

Function .onInit
  SetRegView 64
  StrCpy $upgrade 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RIZIDOVUV" $1
  ${IfNot} ${Errors}
    StrCpy $upgrade 1
    SetSilent silent
  ${EndIf}
FunctionEnd

Section "${PRODUCT}"
  Call WaitForClient
  ${If} ${Errors}
    DetailPrint "${PRODUCT} is still running"
    MessageBox MB_ICONSTOP "请先关闭${PRODUCT}，然后再安装。" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=${CLIENT}" "${CLIENT_EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The entry of Apps & features (Programs and Features), per machine.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${CLIENT}",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; The client's pages in the browser control's latest document mode instead of its old
  ; compatibility mode (a per-machine value, in the 64-bit view the client reads).
  WriteRegDWORD HKLM "${EMULATION_KEY}" "${CLIENT}" ${EMULATION_MODE}

  ${If} $upgrade == 1
    Return  ; shortcuts and settings stay as the player has them
  ${EndIf}

  ; The shortcuts, for every user of the machine.
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${CLIENT}" "" "$INSTDIR\${CLIENT}" 0
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${CLIENT}" "" "$INSTDIR\${CLIENT}" 0

  ; The settings only the installer writes, into the player's settings file; the keys the
  ; client owns are not touched.
  SetShellVarContext current
  CreateDirectory "$APPDATA\${DATA_FOLDER}"
  WriteINIStr "$APPDATA\${DATA_FOLDER}\Tessal.ini" "Install" "InstallType" "${INSTALL_TYPE}"
  !if "${REFER}" != ""
    WriteINIStr "$APPDATA\${DATA_FOLDER}\Tessal.ini" "Common" "Refer" "${REFER}"
  !endif
SectionEnd

Function .onInstSuccess
  ${If} $upgrade == 1
    ; Back at the login screen on the new version.
    Exec '"$INSTDIR\${CLIENT}"'
  ${Else}
    Exec '"$INSTDIR\${CLIENT}" /setupsucc'
    Exec '"$INSTDIR\${CLIENT}" /ShowDeskTop'
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  Call un.WaitForClient
  ${If} ${Errors}
    MessageBox MB_ICONSTOP "请先关闭${PRODUCT}，然后再卸载。" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}

  ; The uninstall report, while the client is still there to send it.
  ExecWait '"$INSTDIR\${CLIENT}" /uninstallsucc'

  Delete "$INSTDIR\${CLIENT}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegValue HKLM "${EMULATION_KEY}" "${CLIENT}"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"

  ; The player's settings and downloaded updates stay unless the player asks (a silent
  ; uninstall keeps them).
  SetShellVarContext current
  MessageBox MB_YESNO|MB_ICONQUESTION "是否同时删除${PRODUCT}的设置和已下载的更新？" /SD IDNO IDNO keep
    RMDir /r "$APPDATA\${DATA_FOLDER}"
    RMDir "$APPDATA\${DATA_PARENT}"
  keep:
SectionEnd
