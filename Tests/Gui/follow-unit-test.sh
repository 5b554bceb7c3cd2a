#!/usr/bin/env bash
# The editor follows the player at the unit, end to end: a footswitch on the
# unit changes the preset the editor shows (and the edits the unit dropped
# are kept in a file), a knob turned on the unit moves the editor's knob,
# Ctrl+S then stores what the unit plays in the slot it plays, and a preset
# manager move of the playing preset leaves nothing stale for Ctrl+S to
# write back. Every check reads the unit.
#   follow-unit-test.sh EDITOR STAND_IN CONTROL_TOOL OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

row_y() { echo $(( 74 + 24 * $1 + 12 )); }
give_window_focus() { xdotool windowfocus --sync "$window" 2>/dev/null || true; }
logged() { grep -q "$1" "$log"; }
# The GAIN knob as the screen shows it, and whether it looks other than in $1.
gain_knob_shot() { import -window root -crop "64x64+$(( wx + 300 ))+$(( wy + 305 ))" "$1"; }
gain_knob_moved() {
    gain_knob_shot "$out/gain-now.png"
    [ "$(compare -metric AE "$1" "$out/gain-now.png" null: 2>&1 || true)" != 0 ]
}
saves() { grep -c "Save complete" "$log" 2>/dev/null || true; }

start_editor_session
discarded="$HOME/.config/Velorix/Discarded Edits"

echo "-- preset 4 edited in the editor, then a footswitch on the unit selects preset 7"
click_at 80 "$(row_y 4)"
wait_for 20 program_is 4 || fail "the unit plays preset $(unit_program), not 4"
sleep 1
gain_of_4="$(unit_param 3 4)" name_of_4="$(unit_preset_name 4)"
gain_drag_reaches_the_unit
name_of_7="$(unit_preset_name 7)"
"$control" "$unit" select 7 >/dev/null
wait_for 2 logged "the unit changed preset 4 -> 7" || fail "the editor did not follow the unit to preset 7 within 2 s"
wait_for 10 logged "Status shows: Preset changed on the unit: unsaved edits to [0-9]* were discarded. [0-9]* - $name_of_4: the edits are kept in" ||
    fail "the status did not say that the edits to preset 4 were discarded"
kept="$(find "$discarded" -name "* $name_of_4 *.pre" | head -n 1)"
[ -n "$kept" ] || fail "the discarded edits were not kept in '$discarded'"
import -window root "$out/followed-footswitch.png"

echo "-- a knob turned on the unit moves the editor's GAIN knob"
gain_knob_shot "$out/gain-before.png"
"$control" "$unit" knob 3 0.15 >/dev/null
wait_for 10 gain_knob_moved "$out/gain-before.png" || fail "the editor's GAIN knob did not move"

echo "-- Ctrl+S stores what the unit plays into slot 7; slot 4 keeps its own"
give_window_focus
xdotool key ctrl+s
wait_for 20 param_is 3 0.15 7 || fail "slot 7's gain is $(unit_param 3 7), not the 0.15 turned on the unit"
name_is 7 "$name_of_7" || fail "slot 7 is called '$(unit_preset_name 7)', not '$name_of_7'"
param_is 3 "$gain_of_4" 4 || fail "slot 4's gain is $(unit_param 3 4), not its own $gain_of_4"
program_is 7 || fail "the unit plays preset $(unit_program) after the save, not 7"

echo "-- the preset manager moves the playing preset 7 to slot 9; Ctrl+S then keeps every preset"
name_of_8="$(unit_preset_name 8)" gain_of_8="$(unit_param 3 8)" name_of_9="$(unit_preset_name 9)"
wait_for 30 shows_ready || fail "the page is not Ready before the preset manager"
open_preset_manager
drag_manager_cell 7 2
manager_button save
wait_for 60 name_is 9 "$name_of_7" || fail "slot 9 is called '$(unit_preset_name 9)', not '$name_of_7'"
wait_for 30 shows_ready || fail "the page did not come back to Ready after the move"
saved="$(saves)"
give_window_focus
xdotool key ctrl+s
wait_for 30 log_gained "Save complete" "$saved" || fail "Ctrl+S saved nothing"
name_is 7 "$name_of_8" || fail "slot 7 is called '$(unit_preset_name 7)', not '$name_of_8' (the former slot 8)"
param_is 3 "$gain_of_8" 7 || fail "slot 7's gain is $(unit_param 3 7), not the former slot 8's $gain_of_8"
name_is 8 "$name_of_9" || fail "slot 8 is called '$(unit_preset_name 8)', not '$name_of_9'"
name_is 9 "$name_of_7" || fail "slot 9 is called '$(unit_preset_name 9)', not '$name_of_7'"
param_is 3 0.15 9 || fail "slot 9's gain is $(unit_param 3 9), not the moved preset's 0.15"

close_editor
echo "PASS"
