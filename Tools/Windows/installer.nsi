; The Windows installer of Velorix Editor, made with NSIS (makensis) by the
; Windows build (cmake/WindowsInstaller.cmake) as:
;   makensis -DVERSION=1.0.0 -DBUILD=build-windows -DSOURCE=. -DOUTFILE=setup.exe installer.nsi
; It installs the editor, its DLLs and the command-line tool into Program
; Files, the demo (the editor with a virtual unit) beside them, Start-menu
; entries, the file associations of presets (.pre), cabinets (.cab) and
; backups (.vbu) and an uninstaller. Settings and the log in the user's roaming
; application-data folder are the user's and stay on uninstall.

; A 64-bit installer, for a 64-bit program (and Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "Velorix Editor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VelorixEditor"
!define CLASSES "Software\Classes"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "Software\Velorix\VelorixEditor" "InstallDir"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${SOURCE}\Resources\Windows\velorix-editor.ico"
!define MUI_UNICON "${SOURCE}\Resources\Windows\velorix-editor.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\VelorixEditor.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A file type the editor opens from the desktop: the extension names the
; program's ProgId, whose open command hands the file to the editor.
!macro Associate EXTENSION PROGID DESCRIPTION
    WriteRegStr HKLM "${CLASSES}\${EXTENSION}" "" "${PROGID}"
    WriteRegStr HKLM "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
    WriteRegStr HKLM "${CLASSES}\${PROGID}" "" "${DESCRIPTION}"
    WriteRegStr HKLM "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\VelorixEditor.exe,0"
    WriteRegStr HKLM "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\VelorixEditor.exe" "%1"'
!macroend

; Removes the ProgId, and the extension's choice of it unless another
; program has taken the extension since.
!macro Unassociate EXTENSION PROGID
    ReadRegStr $0 HKLM "${CLASSES}\${EXTENSION}" ""
    StrCmp $0 "${PROGID}" 0 +2
        DeleteRegValue HKLM "${CLASSES}\${EXTENSION}" ""
    DeleteRegValue HKLM "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty HKLM "${CLASSES}\${EXTENSION}\OpenWithProgids"
    DeleteRegKey /ifempty HKLM "${CLASSES}\${EXTENSION}"
    DeleteRegKey HKLM "${CLASSES}\${PROGID}"
!macroend

; Tells Explorer that file associations changed (SHCNE_ASSOCCHANGED).
!macro AssociationsChanged
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

; Installed for every user of the machine: Start-menu entries too.
Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows."
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "${PRODUCT}" Main
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${BUILD}\VelorixEditor.exe"
    File "${BUILD}\velorix-cli.exe"
    File "${BUILD}\hidapi.dll"
    File "${BUILD}\resample.dll"
    File "${BUILD}\VelorixEditorDemo.exe"
    File "/oname=LICENSE.txt" "${SOURCE}\LICENSE"

    ; The demo's editor and the virtual unit's stand-in for hidapi.dll.
    SetOutPath "$INSTDIR\virtual-unit"
    File "${BUILD}\virtual-unit\VelorixEditor.exe"
    File "${BUILD}\virtual-unit\hidapi.dll"
    File "${BUILD}\virtual-unit\resample.dll"
    File "${BUILD}\virtual-unit\velorix-virtual-unit.exe"

    SetOutPath "$INSTDIR"
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\VelorixEditor.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} (demo).lnk" "$INSTDIR\VelorixEditorDemo.exe" "" \
        "$INSTDIR\VelorixEditor.exe" 0
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"

    !insertmacro Associate ".pre" "VelorixEditor.Preset" "Velorix preset"
    !insertmacro Associate ".cab" "VelorixEditor.Cabinet" "Velorix user cabinet"
    !insertmacro Associate ".vbu" "VelorixEditor.Backup" "Velorix backup"
    !insertmacro AssociationsChanged

    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "Software\Velorix\VelorixEditor" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Velorix"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\VelorixEditor.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} (demo).lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"

    Delete "$INSTDIR\virtual-unit\VelorixEditor.exe"
    Delete "$INSTDIR\virtual-unit\hidapi.dll"
    Delete "$INSTDIR\virtual-unit\resample.dll"
    Delete "$INSTDIR\virtual-unit\velorix-virtual-unit.exe"
    RMDir "$INSTDIR\virtual-unit"
    Delete "$INSTDIR\VelorixEditor.exe"
    Delete "$INSTDIR\velorix-cli.exe"
    Delete "$INSTDIR\hidapi.dll"
    Delete "$INSTDIR\resample.dll"
    Delete "$INSTDIR\VelorixEditorDemo.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"

    !insertmacro Unassociate ".pre" "VelorixEditor.Preset"
    !insertmacro Unassociate ".cab" "VelorixEditor.Cabinet"
    !insertmacro Unassociate ".vbu" "VelorixEditor.Backup"
    !insertmacro AssociationsChanged

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Velorix\VelorixEditor"
    DeleteRegKey /ifempty HKLM "Software\Velorix"
SectionEnd
