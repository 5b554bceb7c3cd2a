#!/usr/bin/env bash
# End-to-end check of files from the desktop: with no unit the overlay offers
# what needs none; a second start with a cabinet file (a path relative to
# where it was started) hands the file to the running editor and ends, and
# the editor opens it on the cabinets page, waits for the unit, then loads
# it into the slot the player picks once the player confirms it. Installed
# beside its demo, the editor also offers the demo, and Try the Demo quits
# it for the demo with its virtual unit.
#   open-file-test.sh EDITOR STAND_IN CONTROL_TOOL CLI OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" cli="$4" out="$5"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

cabinet_of() { "$control" "$unit" cabinet "$1" | sed -n 's/^ok //p'; }
cabinet_named() { [ "$(cabinet_of "$1" | cut -d' ' -f2-)" = "$2" ]; }
log_has() { grep -qF -- "$1" "$log"; }

# A cabinet file made from an impulse, in a folder of its own.
mkdir -p "$out/files"
sox -n -r 48000 -c 1 -b 16 "$out/files/desk.wav" synth 0.02 sine 1000 fade 0 0.02 0.015 2>/dev/null ||
    fail "sox did not make an impulse"
"$cli" import-ir --name="Desk Room" "$out/files/desk.wav" "$out/files/Desk Room.cab" >/dev/null ||
    fail "velorix-cli did not make a cabinet file"

start_editor_session
echo "-- no unit: the overlay offers the library and a preset file"
offers="No unit: the overlay offers Open Library, Open Preset File..."
offered_before="$(grep -cF -- "$offers" "$log")" || offered_before=0
"$control" "$unit" unplug >/dev/null
wait_for 20 sh -c "[ \$(grep -cF -- '$offers' \"$log\") -gt $offered_before ]" ||
    fail "the overlay offers nothing without a unit"
sleep 0.5
import -window root "$out/no-unit.png"

echo "-- a second start with a cabinet file hands it over and ends"
status=0
(cd "$out/files" && timeout 20 "$editor" "Desk Room.cab" --unknown-option >>"$out/second-start.out" 2>&1) || status=$?
[ "$status" = 0 ] || fail "the second start ended with status $status"
kill -0 "$editor_pid" 2>/dev/null || fail "the running editor ended"
wait_for 10 log_has "A second start hands over $out/files/Desk Room.cab" || fail "the running editor got no file"
wait_for 10 log_has "Opening the cabinet file $out/files/Desk Room.cab on the cabinets page" ||
    fail "the running editor did not open the cabinet file"
wait_for 10 log_has "The cabinet file $out/files/Desk Room.cab waits for the unit" ||
    fail "the cabinet file does not wait for the unit"
sessions="$(grep -c "Begin Session" "$log")" || sessions=0
[ "$sessions" = 1 ] || fail "the log shows $sessions sessions: a second start started an editor"

echo "-- with the unit back, the player picks slot 1 and confirms the impulse"
before="$(cabinet_of 0)"
"$control" "$unit" plug >/dev/null
open_window "Load Cabinet To..."
cabinet_named 0 "Desk Room" && fail "slot 1 changed before the player chose it"
# The name box has the keyboard: Return saves.
xdotool key Return
open_window "Load Impulse"
[ "$(cabinet_of 0)" = "$before" ] || fail "slot 1 changed before the player confirmed the impulse"
xdotool key Return
wait_for 20 cabinet_named 0 "Desk Room" || fail "slot 1 holds '$(cabinet_of 0)', not Desk Room"
import -window root "$out/loaded.png"

close_editor

echo "-- installed beside its demo, the editor offers it; Try the Demo quits for the demo"
# An installed layout: the editor with the demo's launcher beside it.
mkdir -p "$out/bin"
ln -f "$editor" "$out/bin/VelorixEditor" 2>/dev/null || cp "$editor" "$out/bin/VelorixEditor"
cat >"$out/bin/velorix-editor-demo" <<LAUNCHER
#!/bin/sh
echo \$\$ >"$out/demo.pid"
LD_PRELOAD="$standin" VELORIX_VIRTUAL_UNIT="$unit" exec "$out/bin/VelorixEditor" "\$@"
LAUNCHER
chmod +x "$out/bin/velorix-editor-demo"
find_editor_window() {
    window="$(xdotool search --onlyvisible --name '^Velorix$' | head -n 1)"
    [ -n "$window" ] || fail "no window named Velorix"
    read -r wx wy < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
}
offered_before="$(grep -cF -- "$offers, Try the Demo" "$log")" || offered_before=0
"$out/bin/VelorixEditor" >>"$out/editor.out" 2>&1 &
editor_pid=$!
wait_for 30 sh -c "[ \$(grep -cF -- '$offers, Try the Demo' \"$log\") -gt $offered_before ]" ||
    fail "the editor beside its demo does not offer it"
find_editor_window
sleep 1
import -window root "$out/no-unit-with-demo.png"
refreshes="$(grep -c "Refreshing complete" "$log")" || refreshes=0
click_at 654 373    # Try the Demo, the third of the offers
wait_for 20 sh -c "! kill -0 $editor_pid 2>/dev/null" || fail "Try the Demo did not quit the editor"
wait "$editor_pid" || fail "the editor quit for the demo with an error"
wait_for 20 test -s "$out/demo.pid" || fail "the demo did not start"
editor_pid="$(cat "$out/demo.pid")"
wait_for 60 log_gained "Refreshing complete" "$refreshes" || fail "the demo did not reach its virtual unit"
find_editor_window
xdotool mousemove --sync $(( wx + 1017 + 9 )) $(( wy + 15 + 9 )) click 1
wait_for 20 sh -c "! kill -0 $editor_pid 2>/dev/null" || fail "the demo did not close"
editor_pid=""
echo "open file test passed"
