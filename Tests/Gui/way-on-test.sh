#!/usr/bin/env bash
# Every failure leaves a way on, end to end with real input: a backup
# offered as firmware is refused with its reason and the next edit reaches
# the unit; quitting during a backup asks first, keeps the window working
# and quits once the backup is whole. The real editor runs on a private X
# server against a virtual unit through the hidapi stand-in; every check
# reads the unit or the files.
#   way-on-test.sh EDITOR STAND_IN CONTROL_TOOL CLI OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" cli="$4" out="$5"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

entries_of() {
    "$cli" inspect "$1" | awk '/^  presets:/ { p = $2 } /^  cabinets:/ { c = $2 }
        /^  amp models:/ { a = $3 } /^  globals: yes/ { g = 1 } END { print p + c + a + g }'
}
editor_running() { kill -0 "$editor_pid" 2>/dev/null; }

mkdir -p "$out"
"$cli" backup "$out/unit.vbu" --virtual="$unit" >/dev/null || fail "velorix-cli could not back the unit up"
start_editor_session

echo "-- a backup offered as firmware is refused, and the next edit reaches the unit"
exchanges_before="$("$control" "$unit" state | sed -n 's/.* exchanges=\([0-9]*\).*/\1/p')"
click_tab 7              # the File menu
pick_menu_item 57        # Update Firmware from File
choose_file "Load Firmware" "$out/unit.vbu"
open_window "Error"
import -window "$(window_named "Error")" "$out/backup-as-firmware.png" 2>/dev/null || true
grep -q "Safety backup saved" "$log" && fail "a safety backup was taken for a file that is no firmware"
grep -q "beginFirmwareUpdate" "$log" && fail "the update started"
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Error\$' >/dev/null" || fail "the error box stayed open"
click_tab 0              # the edit page
gain_drag_reaches_the_unit

echo "-- quitting during a backup asks, and quits when the backup is whole"
"$control" "$unit" latency 500 >/dev/null
backup_file="$out/during-quit.vbu"
click_tab 5              # the backup page
sleep 0.5
click_at 666 323         # BACKUP
choose_file "Save Backup" "$backup_file"
wait_for 20 grep -q "Status shows: Backing up" "$log" || fail "the backup did not start"
sleep 2
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+q
# The gain was changed: unsaved edits are asked about first.
open_window "Discard changes."
xdotool key Return
open_window "Quit"
import -window "$(window_named "Quit")" "$out/quit-while-busy.png" 2>/dev/null || true
editor_running || fail "the editor quit without asking"
xdotool key q            # Quit When Finished
# The window keeps working while it waits: the page still switches.
click_tab 0
wait_for 10 grep -q "Quit when the backup has finished" "$log" || fail "the answer was not taken"
editor_running || fail "the editor quit before the backup ended"
wait_for 240 sh -c "! kill -0 $editor_pid 2>/dev/null" || fail "the editor did not quit after the backup"
wait "$editor_pid" || fail "the editor exited with an error"
editor_pid=""
[ "$(entries_of "$backup_file")" = 161 ] || fail "the backup holds $(entries_of "$backup_file") entries, not 161"
grep -q "Backup complete" "$log" || fail "the log does not say the backup completed"
echo "PASS"
