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
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"

start_editor_session
read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')
[ "$width" = 1052 ] && [ "$height" = 677 ] || fail "window is ${width}x${height}, not 1052x677"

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

xdotool mousemove --sync $(( wx + 1017 + 9 )) $(( wy + 15 + 9 )) click 1
wait_for 20 sh -c "! kill -0 $editor_pid 2>/dev/null" || fail "the close button did not quit the editor"
status=0
wait "$editor_pid" || status=$?
editor_pid=""
[ "$status" = 0 ] || fail "the editor exited with status $status"
grep -q "Begin Session" "$log" || fail "the log has no session header"
echo "editor GUI test passed"
