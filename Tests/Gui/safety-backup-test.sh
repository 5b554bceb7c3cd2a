#!/usr/bin/env bash
# The safety backup end to end with real input: a restore from the backup
# page with the option on leaves a backup of the unit as it was in "Safety
# Backups", which velorix-cli reads as whole (161 entries) and which holds
# the preset renamed just before; the box at the end names it. Then a safety
# backup that cannot be written (a file where its folder should be) stops
# the restore with a question, and the restore goes on only when told to;
# so does a safety backup whose read the unit refuses, and Go On restores.
# The real editor runs on a private X server against a virtual unit through
# the hidapi stand-in; every check reads the unit or the files.
#   safety-backup-test.sh EDITOR STAND_IN CONTROL_TOOL CLI OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" cli="$4" out="$5"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

safety="$HOME/.config/Velorix/Safety Backups"
backup_count() { find "$safety" -maxdepth 1 -name 'Velorix Safety Backup *.vbu' 2>/dev/null | wc -l; }
backups_are() { [ "$(backup_count)" = "$1" ]; }
log_count() { grep -c "$1" "$log" 2>/dev/null || true; }
entries_of() {
    "$cli" inspect "$1" | awk '/^  presets:/ { p = $2 } /^  cabinets:/ { c = $2 }
        /^  amp models:/ { a = $3 } /^  globals: yes/ { g = 1 } END { print p + c + a + g }'
}
rename_preset_0() {
    click_tab 0       # the edit page
    sleep 0.5
    double_click_at 100 86
    sleep 0.5
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_for 20 name_is 0 "$1" || fail "preset 0 was not renamed to '$1'"
}
start_restore() {
    refreshes="$(log_count 'Refreshing complete')"
    click_tab 5       # the backup page
    sleep 0.5
    click_at 390 323  # RESTORE
    choose_file "Load Backup" "$1"
    open_window "Restore Options"
    import -window "$(window_named "Restore Options")" "$out/restore-options.png" 2>/dev/null || true
    xdotool key Return # everything, the safety backup included
}

# The file to restore: the unit as it comes, backed up by the command-line tool.
mkdir -p "$out"
"$cli" backup "$out/factory.vbu" --virtual="$unit" >/dev/null || fail "velorix-cli could not back the unit up"

start_editor_session
factory_name="$(unit_preset_name 0)"
[ -n "$factory_name" ] || fail "preset 0 has no name"

echo "-- a restore with the option on leaves a whole safety backup of the unit as it was"
rename_preset_0 "Before Restore"
start_restore "$out/factory.vbu"
wait_for 120 has_window "Restore Complete" || fail "no box ended the restore"
backups_are 1 || fail "$(backup_count) safety backups, not 1"
backup="$(find "$safety" -maxdepth 1 -name 'Velorix Safety Backup *.vbu' | head -n 1)"
[ "$(entries_of "$backup")" = 161 ] || fail "the safety backup holds $(entries_of "$backup") entries, not 161"
"$cli" inspect --json "$backup" | grep -q '{"index":0,"name":"Before Restore"' ||
    fail "the safety backup does not hold preset 0 as it was before the restore"
grep -q "Safety backup saved as $backup" "$log" || fail "the log does not name the safety backup"
wait_for 60 name_is 0 "$factory_name" || fail "preset 0 is '$(unit_preset_name 0)' after the restore"
open_window "Restore Complete"
import -window "$(window_named "Restore Complete")" "$out/restore-complete.png" 2>/dev/null || true
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Restore Complete\$' >/dev/null" ||
    fail "the box stayed open"
# The restore ends by reading the unit again.
wait_for 60 refreshed $(( refreshes + 1 )) || fail "the unit was not read again after the restore"
wait_for 60 shows_ready || fail "the page did not come back to Ready after the restore"

echo "-- a safety backup that fails asks before the restore goes on"
rm -rf "$safety"
echo "in the way" >"$safety"
rename_preset_0 "Second Change"
restores_before="$(log_count 'beginRestore()')"
start_restore "$out/factory.vbu"
wait_for 60 has_window "Safety Backup Failed" || fail "no question after the failed safety backup"
open_window "Safety Backup Failed"
import -window "$(window_named "Safety Backup Failed")" "$out/safety-backup-failed.png" 2>/dev/null || true
sleep 1
[ "$(log_count 'beginRestore()')" = "$restores_before" ] || fail "the restore started before the answer"
name_is 0 "Second Change" || fail "preset 0 changed before the answer"
xdotool key Return   # Go On
wait_for 60 name_is 0 "$factory_name" || fail "the restore did not go on: preset 0 is '$(unit_preset_name 0)'"
[ "$(cat "$safety")" = "in the way" ] || fail "the file in the folder's place was touched"
wait_for 60 refreshed $(( refreshes + 1 )) || fail "the unit was not read again after the restore"
wait_for 60 shows_ready || fail "the page did not come back to Ready after the restore"

echo "-- a safety backup whose read the unit refuses asks, and Go On restores the unit"
rm -f "$safety"
rename_preset_0 "Third Change"
refreshes="$(log_count 'Refreshing complete')"
"$control" "$unit" refuse-read 40 >/dev/null || fail "the unit could not be made to refuse a read"
start_restore "$out/factory.vbu"
wait_for 60 has_window "Safety Backup Failed" || fail "no question after the refused read"
open_window "Safety Backup Failed"
import -window "$(window_named "Safety Backup Failed")" "$out/safety-read-refused.png" 2>/dev/null || true
backups_are 0 || fail "a safety backup file was left after the refused read"
name_is 0 "Third Change" || fail "preset 0 changed before the answer"
xdotool key Return   # Go On
wait_for 60 name_is 0 "$factory_name" || fail "Go On did not restore: preset 0 is '$(unit_preset_name 0)'"
wait_for 60 refreshed $(( refreshes + 1 )) || fail "the unit was not read again after the restore"
wait_for 60 shows_ready || fail "the page did not come back to Ready after the restore"
grep -q "Failed to start restore" "$log" && fail "the restore was refused after Go On"

close_editor
echo "PASS"
