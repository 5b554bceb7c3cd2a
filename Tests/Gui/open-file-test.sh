#!/usr/bin/env bash
# End-to-end check of files from the desktop: with no unit the overlay offers
# what needs none; a second start with a cabinet file (a path relative to
# where it was started) hands the file to the running editor and ends, and
# the editor opens it on the cabinets page, waits for the unit, then loads
# it into the slot the player picks once the player confirms it.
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
click_in_window 150 116    # the name box: Return saves
xdotool key Return
open_window "Load Impulse"
[ "$(cabinet_of 0)" = "$before" ] || fail "slot 1 changed before the player confirmed the impulse"
xdotool key Return
wait_for 20 cabinet_named 0 "Desk Room" || fail "slot 1 holds '$(cabinet_of 0)', not Desk Room"
import -window root "$out/loaded.png"

close_editor
echo "open file test passed"
