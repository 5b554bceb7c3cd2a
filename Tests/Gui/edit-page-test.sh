#!/usr/bin/env bash
# The edit page end to end with real input: the real editor on a private X
# server against a virtual unit through the hidapi stand-in, driven with
# xdotool at the page's design coordinates. Every check reads the unit
# (through its control tool), not the editor.
#   edit-page-test.sh EDITOR STAND_IN CONTROL_TOOL OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

# The unit's answers, beside unit_param and param_is.
log_has() { grep -q "$1" "$log" 2>/dev/null; }
log_count() { local n; n="$(grep -c "$1" "$log" 2>/dev/null)" || n=0; echo "$n"; }
row_y() { echo $(( 74 + 24 * $1 + 12 )); }

start_editor_session

echo "-- double-click, type and Return renames a preset"
double_click_at 100 "$(row_y 5)"
sleep 0.5
xdotool type --delay 30 "E2E Name"
xdotool key Return
wait_for 20 name_is 5 "E2E Name" || fail "preset 5 is called '$(unit_preset_name 5)', not 'E2E Name'"

echo "-- a click on a preset row changes the unit's preset"
click_at 80 "$(row_y 3)"
wait_for 20 program_is 3 || fail "the unit plays preset $(unit_program), not 3"
sleep 1

echo "-- a right-click on another preset row opens the menu and leaves the unit's preset alone"
move_to 80 "$(row_y 6)"
xdotool click 3
open_window "menu"
import -window root "$out/row-menu.png"
xdotool key Escape
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^menu\$' >/dev/null" || fail "the menu did not close on Escape"
sleep 1
program_is 3 || fail "after a right-click on row 6 the unit plays preset $(unit_program), not 3"

echo "-- a vertical drag on GAIN changes parameter 3"
gain_drag_reaches_the_unit

echo "-- a double-click on a chain block flips its enable parameter"
# The gate has one place, the first of the chain: order 0 at x 172 + 21.
gate_before="$(unit_param 67)"
gate_after="$(awk -v v="$gate_before" 'BEGIN { print (v + 0 != 0) ? 0 : 1 }')"
double_click_at 213 216
wait_for 20 param_is 67 "$gate_after" || fail "gate enable is $(unit_param 67), not $gate_after"

echo "-- a routing option sets its position parameter"
click_at 406 430
wait_for 20 param_is 164 1 || fail "compressor position is $(unit_param 164), not 1"
click_at 354 430
wait_for 20 param_is 164 0 || fail "compressor position is $(unit_param 164), not 0"

echo "-- SAVE stores the preset in its slot"
param_is 3 "$expected" 3 && fail "preset 3 already holds the edited gain"
click_at 927 102
wait_for 30 param_is 3 "$expected" 3 || fail "stored preset 3 has gain $(unit_param 3 3), not $expected"

echo "-- with a modified preset, Cancel on 'Discard changes?' keeps the preset"
drag_at 332 337 30
wait_for 20 param_is_not 3 "$expected" || fail "the second drag did not change the gain"
click_at 80 "$(row_y 7)"
wait_for 20 sh -c "xdotool search --name 'Discard changes' >/dev/null" || fail "no 'Discard changes?' box"
question="$(xdotool search --name 'Discard changes' | head -n 1)"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Escape
wait_for 20 sh -c "! xdotool search --name 'Discard changes' >/dev/null" || fail "the box did not close on Escape"
sleep 1
program_is 3 || fail "the unit changed to preset $(unit_program) after Cancel"

echo "-- unplugging shows 'Please connect Velorix'; replugging brings the page back"
shown_before="$(log_count 'Please connect Velorix')"
"$control" "$unit" unplug >/dev/null
wait_for 20 sh -c "[ \$(grep -c 'Please connect Velorix' \"$log\") -gt $shown_before ]" ||
    fail "the page did not show 'Please connect Velorix'"
import -window "$window" "$out/unplugged.png"
"$control" "$unit" plug >/dev/null
wait_for 60 refreshed 2 || fail "no refresh after the unit came back"
sleep 1
# The unit kept the edited preset: changing preset asks again; Return discards.
click_at 80 "$(row_y 9)"
if wait_for 5 sh -c "xdotool search --name 'Discard changes' >/dev/null"; then
    xdotool windowfocus --sync "$(xdotool search --name 'Discard changes' | head -n 1)" 2>/dev/null || true
    xdotool key Return
fi
wait_for 20 program_is 9 || fail "after replugging the unit plays preset $(unit_program), not 9"
import -window "$window" "$out/edit-page.png"

echo "-- a cabinet chosen from the panel's menu, then Ctrl+Z: the unit plays the impulse it had"
cabinet_before="$("$control" "$unit" cabinet current)"
click_at 1009 215         # the chain's CAB block
sleep 1
click_at 636 466          # the panel's cabinet selector
pick_menu_item 11         # NONE
wait_for 20 param_is 13 -3 || fail "the cabinet choice is $(unit_param 13), not NONE (-3)"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+z
wait_for 20 param_is_not 13 -3 || fail "Ctrl+Z left the unit playing no cabinet"
wait_for 20 sh -c "[ \"\$(\"$control\" \"$unit\" cabinet current)\" = '$cabinet_before' ]" ||
    fail "after Ctrl+Z the unit's cabinet is '$("$control" "$unit" cabinet current)', not '$cabinet_before'"

close_editor
echo "edit page test passed"
