# Sourced by the scripts that run the Windows programs under Wine.
# prepare_wine_prefix [FOLDER] makes or reuses a 64-bit Wine prefix (default
# $WINEPREFIX, else ~/.cache/velorix/wine) and exports WINEPREFIX with it:
#  - no .NET or browser components are installed into a new prefix;
#  - Wine does not hand its windows to a window manager (Managed=N): with
#    none there, as on Xvfb, each closing pop-up would stall it for 2 s.
# wine_path FILE prints the Windows form of a Linux path (drive Z:).

export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64

prepare_wine_prefix() {
    export WINEPREFIX="${1:-${WINEPREFIX:-$HOME/.cache/velorix/wine}}"
    if [ ! -f "$WINEPREFIX/.velorix-ready" ]; then
        mkdir -p "$WINEPREFIX"
        wine wineboot --init >/dev/null 2>&1 || true
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.velorix-ready"
    fi
}

wine_path() {
    echo "Z:$(readlink -f "$1" | tr '/' '\\')"
}

# The user's roaming application-data folder of the prefix, as a Linux path.
wine_appdata() {
    echo "$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming"
}
