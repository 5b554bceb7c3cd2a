# Sourced by the scripts that need a private X server. start_xvfb SIZE starts
# Xvfb with a screen of SIZE (e.g. 1920x1080), exports DISPLAY and sets
# XVFB_PID; stop_xvfb ends it. end_editor_session_on_exit [FOLDER...] makes
# the script, whenever it exits, end the editor whose pid it keeps in
# editor_pid, stop Xvfb and remove the folders given.
#
# A bare X server has no window manager, so the atoms a window manager would
# create (WM_PROTOCOLS and friends) do not exist, and JUCE's windows fail on
# them. They are interned here, on a server that keeps them (-noreset).

start_xvfb() {
    local size="$1" display_file
    display_file="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 200); do
        [ -s "$display_file" ] && break
        sleep 0.05
    done
    if [ ! -s "$display_file" ]; then
        rm -f "$display_file"
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$display_file")"
    rm -f "$display_file"
    local atom
    for atom in WM_PROTOCOLS WM_DELETE_WINDOW WM_TAKE_FOCUS WM_STATE WM_CHANGE_STATE _NET_WM_PING _NET_WM_STATE \
        _NET_WM_STATE_HIDDEN _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _MOTIF_WM_HINTS; do
        xprop -root -f _VELORIX_WM_ATOM 32a -set _VELORIX_WM_ATOM "$atom"
    done
}

end_editor_session_on_exit() {
    editor_pid=""
    session_folders=("$@")
    trap end_editor_session EXIT
}

end_editor_session() {
    if [ -n "${editor_pid:-}" ]; then
        kill "$editor_pid" 2>/dev/null || true
    fi
    stop_xvfb
    if [ "${#session_folders[@]}" -gt 0 ]; then
        rm -rf "${session_folders[@]}"
    fi
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}
