#!/usr/bin/env bash
# End-to-end check of a second start: with the editor running and another
# window over it, starting the editor again ends at once, starts no second
# editor, and brings the running editor's window to the top of the stacking
# order; the same when the window was iconified (unmapped, as a window
# manager does when the player minimises it).
#   second-start-test.sh EDITOR STAND_IN CONTROL_TOOL OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
# The running editor listens for second starts in this run's own runtime folder.
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_editor_session
editor_window="$(printf '0x%x' "$window")"
[ -S "$XDG_RUNTIME_DIR/velorix-editor.socket" ] || fail "the editor does not listen for second starts"

# The root's children from top to bottom, as xwininfo lists them.
stacking() { xwininfo -root -children | awk '$1 ~ /^0x[0-9a-f]+$/ { print $1 }'; }
position() { stacking | grep -nx "$1" | cut -d: -f1; }
# Whether window $1 is mapped and stacked above window $2.
above() {
    local upper lower
    upper="$(position "$1")" lower="$(position "$2")"
    xwininfo -id "$1" | grep -q "Map State: IsViewable" && [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -lt "$lower" ]
}

# Whether the screen shows the editor's dark panel, not xmessage's white, in
# the middle of where xmessage covers it.
shows_editor() {
    local brightness
    brightness="$(import -window root -crop "1x1+$(( wx + 400 ))+$(( wy + 300 ))" -format '%[fx:mean]' info:)"
    awk -v b="$brightness" 'BEGIN { exit !(b < 0.5) }'
}
shows_cover() { ! shows_editor; }

# What the player does: start the editor again, as from the desktop entry.
start_again() {
    local status=0
    timeout 20 "$editor" >>"$out/second-start.out" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "the second start ended with status $status"
    kill -0 "$editor_pid" 2>/dev/null || fail "the running editor ended"
}

xmessage -name velorix-cover -geometry "700x500+$(( wx + 100 ))+$(( wy + 80 ))" "A window over the editor" 2>/dev/null &
cover_pid=$!
trap 'kill "$cover_pid" 2>/dev/null || true; end_editor_session' EXIT
cover() { xdotool search --onlyvisible --classname velorix-cover | head -n 1; }
wait_for 10 sh -c "xdotool search --onlyvisible --classname velorix-cover >/dev/null" || fail "xmessage did not open"
cover_window="$(printf '0x%x' "$(cover)")"
wait_for 10 above "$cover_window" "$editor_window" || fail "xmessage is not over the editor"
wait_for 10 shows_cover || fail "the screen does not show xmessage over the editor"

start_again
wait_for 10 above "$editor_window" "$cover_window" || fail "a second start left the editor under the other window"
wait_for 10 shows_editor || fail "the editor is on top but the screen does not show it"
import -window root "$out/brought-to-front.png"
echo "second start: the editor is on top ($(stacking | tr '\n' ' '))"

# Iconified: the window manager unmaps the window; a second start maps it again on top.
xdotool windowraise "$cover_window"
xdotool windowunmap --sync "$window"
start_again
wait_for 10 above "$editor_window" "$cover_window" || fail "a second start did not restore the iconified editor"
wait_for 10 shows_editor || fail "the restored editor is on top but the screen does not show it"

sessions="$(grep -c "Begin Session" "$log")" || sessions=0
[ "$sessions" = 1 ] || fail "the log shows $sessions sessions: a second start started an editor"
close_editor
[ ! -e "$XDG_RUNTIME_DIR/velorix-editor.socket" ] || fail "the editor left its socket behind"
echo "second start test passed"
