#!/usr/bin/env bash
# The keyboard as a player uses it, end to end: the real editor on a private
# X server against a virtual unit through the hidapi stand-in. The window
# gets the keyboard as a window manager would give it; nothing is clicked
# before typing. Every check reads the unit through its control tool.
#   keyboard-test.sh EDITOR STAND_IN CONTROL_TOOL OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

give_window_focus() { xdotool windowfocus --sync "$window" 2>/dev/null || true; }
backup_written() { compgen -G "$HOME/Velorix Backup *.vbu" >/dev/null; }

start_editor_session
[ -d "$HOME/Documents" ] && fail "the test's home has a Documents folder"
give_window_focus

echo "-- Tab reaches GAIN, and the arrow keys step it on the unit"
tab_to GAIN
import -window "$window" "$out/focus-ring.png"
before="$(unit_param 3)"
xdotool key Up Up
wait_for 20 param_is_not 3 "$before" || fail "the arrow keys left the gain at $before"
sleep 1
stepped="$(unit_param 3)"

echo "-- Ctrl+Z takes the steps back on the unit, Ctrl+Y and Ctrl+Shift+Z redo them"
xdotool key ctrl+z ctrl+z
wait_for 20 param_is 3 "$before" || fail "after two undos the gain is $(unit_param 3), not $before"
xdotool key ctrl+y
xdotool key ctrl+shift+z
wait_for 20 param_is 3 "$stepped" || fail "after two redos the gain is $(unit_param 3), not $stepped"

echo "-- Ctrl+S stores the preset on the unit"
program="$(unit_program)"
param_is 3 "$stepped" "$program" && fail "the stored preset already holds the stepped gain"
xdotool key ctrl+s
wait_for 30 param_is 3 "$stepped" "$program" ||
    fail "stored preset $program has gain $(unit_param 3 "$program"), not $stepped"

echo "-- F2 opens Rename Preset ready to type: the typed name reaches the unit"
xdotool key F2
open_window "Rename Preset"
xdotool type --delay 30 "Keyed Name"
xdotool key Return
wait_for 20 name_is "$program" "Keyed Name" || fail "preset $program is called '$(unit_preset_name "$program")'"

echo "-- a backup into a home without Documents, accepted with Return"
give_window_focus
xdotool key ctrl+6
sleep 0.5
# The backup page's BACKUP button, under its title.
click_at 666 320
open_window "Save Backup"
xdotool key Return
wait_for 180 backup_written || fail "no backup file in the home folder"
wait_for 30 shows_ready || fail "the editor did not come back to Ready after the backup"

close_editor
echo "keyboard test passed"
