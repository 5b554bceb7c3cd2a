#!/usr/bin/env bash
# The preset commands end to end with real input: SAVE AS, export and import
# through the consent notices and the file choosers, copy and paste of the
# amp's parameters, and the preset manager's drag, undo, redo and SAVE. The
# real editor runs on a private X server against a virtual unit through the
# hidapi stand-in; every check reads the unit or the files.
#   preset-commands-test.sh EDITOR STAND_IN CONTROL_TOOL OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

names_of() { local i; for i in "$@"; do unit_preset_name "$i"; done | paste -sd '|'; }
names_are() { local expected="$1"; shift; [ "$(names_of "$@")" = "$expected" ]; }
row_y() { echo $(( 74 + 24 * $1 + 12 )); }

# The page's items in a menu window: their centres below the menu's top.
# The File button's menu has About, the two firmware items, Undo, Redo,
# Quit and a separator above them.
item_offset() {
    case "$1" in
    export) echo 119 ;; import) echo 141 ;; copy) echo 173 ;; paste) echo 195 ;;
    esac
}
file_menu_items_offset=143

# The row is chosen (the unit changes to it) before its menu is opened.
preset_menu() {
    local row="$1" item="$2" y
    y="$(row_y "$row")"
    click_at 80 "$y"
    wait_for 20 program_is "$row" || fail "the unit plays preset $(unit_program), not $row"
    sleep 0.5
    move_to 80 "$y"
    xdotool click 3
    pick_menu_item "$(item_offset "$item")"
}

# "Please Read": tick "I agree" and press OK. The window is as wide as its
# text; the toggle is centred above the buttons, OK right of the centre.
agree_to_notice() {
    open_window "Please Read"
    click_in_window $(( WIDTH / 2 )) $(( HEIGHT - 73 ))
    sleep 0.2
    click_in_window $(( WIDTH / 2 + 42 )) $(( HEIGHT - 25 ))
    wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Please Read\$' >/dev/null" ||
        fail "the notice stayed open"
}

start_editor_session

echo "-- SAVE AS stores the preset in slot 7 under a new name, and the unit plays it"
click_at 80 "$(row_y 0)"
wait_for 20 program_is 0 || fail "the unit plays preset $(unit_program), not 0"
gain_of_0="$(unit_param 3 0)"
click_at $(( 969 + 34 )) $(( 89 + 13 ))
open_window "Save Preset As..."
# The dialog opens with the name field ready to be typed over; Tab goes on
# to the slot list, whose arrow keys step its slot, and Shift+Tab back.
xdotool type --delay 15 "Saved Seven"
xdotool key Tab
for _ in 1 2 3 4 5 6 7; do xdotool key Down; done
xdotool key shift+Tab Return
wait_for 20 name_is 7 "Saved Seven" || fail "slot 7 is called '$(unit_preset_name 7)'"
param_is 3 "$gain_of_0" 7 || fail "slot 7 does not hold preset 0's gain"
wait_for 20 program_is 7 || fail "after SAVE AS the unit plays preset $(unit_program), not 7"

echo "-- a preset exported to a file and imported into another slot"
exported="$out/Exported Preset.pre"
name_of_3="$(unit_preset_name 3)"
preset_menu 3 export
agree_to_notice
choose_file "Export Preset" "$exported" 2
wait_for 20 test -s "$exported" || fail "no exported file"
preset_menu 9 import
agree_to_notice
choose_file "Import Preset" "$exported" 2
wait_for 20 name_is 9 "$name_of_3" || fail "slot 9 is called '$(unit_preset_name 9)', not '$name_of_3'"
echo "-- the second import asks no more"
preset_menu 10 import
sleep 1
has_window "Please Read" && fail "the import notice came back after agreeing"
choose_file "Import Preset" "$exported" 2
wait_for 20 name_is 10 "$name_of_3" || fail "slot 10 is called '$(unit_preset_name 10)', not '$name_of_3'"

echo "-- the amp's parameters copied from one preset and pasted into another"
click_at 80 "$(row_y 0)"
wait_for 20 program_is 0 || fail "the unit plays preset $(unit_program), not 0"
sleep 1
# "Copy Current Block Parameters" from the File button's menu, after its
# About, two firmware items and Quit.
click_tab 7
pick_menu_item $(( file_menu_items_offset + $(item_offset copy) ))
sleep 1
click_at 80 "$(row_y 12)"
wait_for 20 program_is 12 || fail "the unit plays preset $(unit_program), not 12"
sleep 1
param_is 3 "$gain_of_0" && fail "preset 12 already has preset 0's gain"
preset_menu 12 paste
wait_for 20 param_is 3 "$gain_of_0" || fail "the working copy's gain is $(unit_param 3), not $gain_of_0"
param_is 3 "$gain_of_0" 12 && fail "the paste reached the stored slot, not only the working copy"

echo "-- the preset manager moves slot 0 to slot 5: drag, UNDO, REDO, SAVE"
before="$(names_of 0 1 2 3 4 5 6)"
IFS='|' read -r n0 n1 n2 n3 n4 n5 n6 <<<"$before"
# Leave the pasted edits behind first.
click_at 80 "$(row_y 1)"
if wait_for 3 has_window 'Discard changes\?'; then
    open_window 'Discard changes\?'
    xdotool key Return
fi
wait_for 20 program_is 1 || fail "the unit plays preset $(unit_program), not 1"
open_preset_manager
drag_manager_cell 0 5
manager_button undo
sleep 0.2
manager_button redo
sleep 0.2
manager_button save
expected="$n1|$n2|$n3|$n4|$n5|$n0|$n6"
wait_for 60 names_are "$expected" 0 1 2 3 4 5 6 || fail "slots 0-6 hold '$(names_of 0 1 2 3 4 5 6)', not '$expected'"
grep -q "Status shows: Updating presets..." "$log" || fail "the page never showed the reorder"
wait_for 30 shows_ready || fail "the page did not come back to Ready"

close_editor
echo "PASS"
