#!/usr/bin/env bash
# End-to-end check of the editor on a private X server with a virtual unit:
# starts the real program under the hidapi stand-in, waits until the log shows
# the unit's contents read, takes a screenshot (kept in OUT), checks the
# window's size and that it is not blank, unplugs and replugs the unit,
# restarts it into its bootloader and back, and quits through the window's
# close button, which must ask nothing.
#   editor-gui-test.sh EDITOR STAND_IN CONTROL_TOOL OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" out="$4"
rm -rf "$out"
mkdir -p "$out/home"
export HOME="$out/home"
unset XDG_CONFIG_HOME
unit="$out/unit"
log="$HOME/.config/Velorix/Velorix Log.txt"

source "$(dirname "${BASH_SOURCE[0]}")/../../Tools/xvfb.sh"
end_editor_session_on_exit

fail() {
    echo "FAIL: $*" >&2
    [ -f "$log" ] && { echo "--- log:"; tail -n 40 "$log"; } >&2
    [ -f "$out/editor.out" ] && { echo "--- output:"; tail -n 20 "$out/editor.out"; } >&2
    exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local limit=$(( $1 * 10 ))
    shift
    for _ in $(seq "$limit"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Whether the log shows at least $1 completed refreshes.
refreshed() {
    local count
    count="$(grep -c "Refreshing complete" "$log" 2>/dev/null)" || count=0
    [ "$count" -ge "$1" ]
}

start_xvfb 1920x1080 || fail "Xvfb did not start"

LD_PRELOAD="$standin" VELORIX_VIRTUAL_UNIT="$unit" "$editor" >"$out/editor.out" 2>&1 &
editor_pid=$!

wait_for 60 refreshed 1 || fail "the refresh did not complete"
window="$(xdotool search --onlyvisible --name '^Velorix$' | head -n 1)"
[ -n "$window" ] || fail "no window named Velorix"
read -r x y width height < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
[ "$width" = 1052 ] && [ "$height" = 677 ] || fail "window is ${width}x${height}, not 1052x677"

sleep 1 # let the last repaint land
import -window "$window" "$out/editor.png"
deviation="$(convert "$out/editor.png" -format '%[fx:standard_deviation]' info:)"
colours="$(convert "$out/editor.png" -format '%k' info:)"
echo "screenshot: $out/editor.png (deviation $deviation, $colours colours)"
awk -v d="$deviation" -v c="$colours" 'BEGIN { exit !(d > 0.02 && c > 16) }' || fail "the window looks blank"

state="$("$control" "$unit" state)" || fail "control channel: $state"
echo "unit: $state"
case "$state" in *"on-bus=1 mode=normal"*) ;; *) fail "unexpected unit state" ;; esac

# A unit that goes away and comes back is attached afresh and read again.
"$control" "$unit" unplug >/dev/null
sleep 1
"$control" "$unit" plug >/dev/null
wait_for 60 refreshed 2 || fail "no refresh after the unit came back"

# A restart into the bootloader and back gives two fresh attachments.
"$control" "$unit" bootloader >/dev/null
sleep 1.5
"$control" "$unit" normal >/dev/null
wait_for 60 refreshed 3 || fail "no refresh after the bootloader round trip"

# A restart in place: the poll that sees the unit leave also sees it back.
"$control" "$unit" normal >/dev/null
wait_for 60 refreshed 4 || fail "no refresh after a restart seen in one poll"

xdotool mousemove --sync $(( x + 1017 + 9 )) $(( y + 15 + 9 )) click 1
wait_for 20 sh -c "! kill -0 $editor_pid 2>/dev/null" || fail "the close button did not quit the editor"
status=0
wait "$editor_pid" || status=$?
editor_pid=""
[ "$status" = 0 ] || fail "the editor exited with status $status"
grep -q "Begin Session" "$log" || fail "the log has no session header"
echo "editor GUI test passed"
