#!/usr/bin/env bash
# The cabinets and backup pages end to end with real input: an impulse made
# by sox loaded into a user slot, renamed in place, copied, exported and
# imported again, FROM FILE... into the current preset, a backup and a
# restore of its cabinets only, and the firmware update from the built-in
# archive across the bootloader restart. The real editor runs on a private X
# server against a virtual unit through the hidapi stand-in; every check
# reads the unit (its control tool) or the files.
#   cabinets-backup-test.sh EDITOR STAND_IN CONTROL_TOOL CLI OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" cli="$4" out="$5"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

# "<fingerprint> <name>" of user cabinet $1 (or "current").
cabinet_of() { "$control" "$unit" cabinet "$1" | sed -n 's/^ok //p'; }
cabinet_name() { cabinet_of "$1" | cut -d' ' -f2-; }
cabinet_print() { cabinet_of "$1" | cut -d' ' -f1; }
cabinet_is() { [ "$(cabinet_of "$1")" = "$2" ]; }
cabinet_named() { [ "$(cabinet_name "$1")" = "$2" ]; }
unit_state() { "$control" "$unit" state | sed -n 's/^ok //p'; }
versions_are() { unit_state | grep -q "mode=normal .* system=$1 dsp=$2 "; }

# Page buttons, and the cabinets page's slots (two columns of sixteen).
open_page() {
    case "$1" in
    edit) click_tab 0 ;; cabinets) click_tab 3 ;; backup) click_tab 5 ;;
    esac
    sleep 0.5
}
slot_x() { if [ "$1" -lt 16 ]; then echo "$2"; else echo $(( $2 + 349 )); fi; }
slot_y() { echo $(( 170 + ($1 % 16) * 27 + 10 )); }
load_slot() { click_at "$(slot_x "$1" 249)" "$(slot_y "$1")"; }
name_at() { echo "$(slot_x "$1" 396)" "$(slot_y "$1")"; }
# The cabinet menu's items, 22 pixels apart from the top.
cabinet_menu() {
    local x y
    read -r x y < <(name_at "$1")
    move_to "$x" "$y"
    xdotool click 3
    case "$2" in
    import) pick_menu_item 11 ;; export) pick_menu_item 33 ;; rename) pick_menu_item 55 ;; copy) pick_menu_item 77 ;;
    esac
}

# An impulse shows its response curve before it is loaded: LOAD (Return).
confirm_impulse() {
    open_window "Load Impulse"
    import -window "$(window_named "Load Impulse")" "$out/load-impulse.png" 2>/dev/null || true
    xdotool key Return
}

impulse="$out/Room One.wav"
mkdir -p "$out"
sox -n -r 48000 -c 1 -b 16 "$impulse" synth 0.02 sine 1000 fade 0 0.02 0.015 2>/dev/null ||
    fail "sox could not make the impulse"

start_editor_session
open_page cabinets

echo "-- a WAV made by sox loads into user slot 3 under its file's name"
others_before="$(cabinet_of 2)|$(cabinet_of 4)"
load_slot 3
choose_file "Import Cabinet" "$impulse"
confirm_impulse
wait_for 20 cabinet_named 3 "Room One" || fail "slot 3 holds '$(cabinet_of 3)'"
[ "$(cabinet_of 2)|$(cabinet_of 4)" = "$others_before" ] || fail "the neighbouring slots changed"
room_print="$(cabinet_print 3)"

echo "-- slot 3 renamed in place"
read -r x y < <(name_at 3)
double_click_at "$x" "$y"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "Renamed Room"
xdotool key Return
wait_for 20 cabinet_is 3 "$room_print Renamed Room" || fail "slot 3 holds '$(cabinet_of 3)'"

echo "-- slot 3 copied to slot 4"
cabinet_menu 3 copy
open_window "Copy User Cabinet To..."
click_in_window 150 46
sleep 0.7
xdotool key Down
xdotool key Return
sleep 0.3
click_in_window 150 116
xdotool key Return
wait_for 20 cabinet_is 4 "$room_print Renamed Room" || fail "slot 4 holds '$(cabinet_of 4)'"

echo "-- slot 4 exported to a file and the file imported into slot 5"
exported="$out/Exported Cabinet.cab"
cabinet_menu 4 export
choose_file "Export Cabinet" "$exported"
wait_for 20 test -s "$exported" || fail "no exported cabinet file"
load_slot 5
choose_file "Import Cabinet" "$exported"
wait_for 20 cabinet_is 5 "$room_print Renamed Room" || fail "slot 5 holds '$(cabinet_of 5)'"

echo "-- FROM FILE... sends the impulse to the current preset only"
slots_before="$(for i in $(seq 0 31); do cabinet_of "$i"; done | md5sum)"
open_page edit
click_at 1009 215    # the CAB block
sleep 0.7
click_at 636 466     # the cabinet selector
open_window "menu"
sleep 0.5
xdotool key Up       # the last item: FROM FILE...
xdotool key Return
choose_file "Import Cabinet" "$impulse"
confirm_impulse
wait_for 20 cabinet_is current "$room_print Room One" || fail "the current cabinet is '$(cabinet_of current)'"
[ "$(for i in $(seq 0 31); do cabinet_of "$i"; done | md5sum)" = "$slots_before" ] ||
    fail "FROM FILE... changed a user slot"

echo "-- a backup holds the whole unit, and a restore of its cabinets only"
backup_file="$out/Unit Backup.vbu"
open_page backup
click_at 666 323
choose_file_as_typed "Save Backup" "$backup_file"
wait_for 60 test -s "$backup_file" || fail "no backup file ($(ls "$out" | grep -i vbu | tr '\n' ' '))"
wait_for 60 shows_ready || fail "the page did not come back to Ready after the backup"
entries="$("$cli" inspect "$backup_file" | awk '/^  presets:/ { p = $2 } /^  cabinets:/ { c = $2 }
    /^  amp models:/ { a = $3 } /^  globals: yes/ { g = 1 } END { print p + c + a + g }')"
[ "$entries" = 161 ] || fail "the backup holds $entries entries, not 161"

open_page cabinets
read -r x y < <(name_at 0)
cabinet_0="$(cabinet_of 0)"
double_click_at "$x" "$y"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "Changed"
xdotool key Return
wait_for 20 cabinet_named 0 "Changed" || fail "slot 0 was not renamed"
preset_0="$(unit_preset_name 0)"
open_page edit
double_click_at 100 86
sleep 0.5
xdotool type --delay 20 "Kept Name"
xdotool key Return
wait_for 20 name_is 0 "Kept Name" || fail "preset 0 was not renamed"

open_page backup
click_at 390 323
choose_file "Load Backup" "$backup_file"
open_window "Restore Options"
click_in_window 60 46    # untick Presets
click_in_window 60 94    # untick Globals
xdotool key Return
wait_for 60 cabinet_is 0 "$cabinet_0" || fail "slot 0 holds '$(cabinet_of 0)' after the restore, not '$cabinet_0'"
# The unit was backed up first (the option is on by default): the box at the
# end names the safety backup.
wait_for 60 has_window "Restore Complete" || fail "no box ended the restore"
open_window "Restore Complete"
xdotool key Return
wait_for 60 shows_ready || fail "the page did not come back to Ready after the restore"
name_is 0 "Kept Name" || fail "the restore of cabinets only renamed preset 0 back to '$(unit_preset_name 0)'"

echo "-- the firmware update from the built-in archive, factory options unticked"
# The unit comes back with older firmware: the editor asks for the update.
close_editor
export VELORIX_VIRTUAL_UNIT_VERSIONS="3.3.0 5.9.0"
launch_editor "Status shows: Firmware update required"
versions_are 3.3.0 5.9.0 || fail "the unit runs '$(unit_state)', not the older firmware"
click_tab 7
pick_menu_item 33        # Update Firmware
open_window "Firmware Update Options"
for row in 0 1 2; do click_in_window 60 $(( 46 + 24 * row )); done
xdotool key Return
wait_for 30 grep -q "Firmware update to system" "$log" || fail "the update did not start"
# The user restarts the unit into its bootloader when asked.
wait_for 60 grep -q "Status shows: Please power cycle" "$log" || fail "the editor did not ask for the bootloader"
"$control" "$unit" bootloader >/dev/null
read -r system dsp < <(sed -n 's/.*Firmware update to system \([^,]*\), DSP \([^[:space:]]*\).*/\1 \2/p' "$log" |
    tr -d '\r' | tail -n 1)
wait_for 240 versions_are "$system" "$dsp" || fail "the unit runs '$(unit_state)', not system $system and DSP $dsp"
wait_for 120 shows_ready || fail "the page did not come back to Ready after the update"
grep -q "Updating system firmware" "$log" || fail "the system firmware was not written through the bootloader"
name_is 0 "Kept Name" || fail "the update restored factory presets although they were unticked"
cabinet_is 0 "$cabinet_0" || fail "the update restored factory cabinets although they were unticked"

import -window "$window" "$out/cabinets-backup.png"
close_editor
echo "PASS"
