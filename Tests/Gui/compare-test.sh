#!/usr/bin/env bash
# Comparing two presets end to end: the current preset with a knob stepped
# (A) against the next slot (B), the A/B key pressed five times, the
# comparison left with A playing, then Ctrl+S. Checked on the unit: the
# working copy follows each switch, A's slot holds A's edit, B's slot is as
# it was.
#   compare-test.sh EDITOR STAND_IN CONTROL_TOOL OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

log_has() { tr -d '\r' <"$log" 2>/dev/null | grep -qF -- "$1"; }
log_count() { tr -d '\r' <"$log" 2>/dev/null | grep -cF -- "$1" || true; }
count_is_above() { [ "$(log_count "$1")" -gt "$2" ]; }
give_window_focus() { xdotool windowfocus --sync "$window" 2>/dev/null || true; }
# A slot's stored values of a few parameters and its name.
slot_state() { for id in 3 4 5 6; do unit_param "$id" "$1"; done; unit_preset_name "$1"; }

start_editor_session
give_window_focus

program="$(unit_program)"
[ -n "$program" ] || fail "the unit plays no preset"
other=$(( (program + 1) % 128 ))
stored_gain="$(unit_param 3 "$program")"
other_gain="$(unit_param 3 "$other")"
other_before="$(slot_state "$other")"
awk -v a="$stored_gain" -v b="$other_gain" 'BEGIN { d = a - b; exit !(d < 0.001 && d > -0.001) }' &&
    fail "slots $program and $other have the same gain; nothing to hear"

echo "-- A: the current preset with GAIN stepped up (Tab, Up)"
tab_to GAIN
xdotool key Up
wait_for 20 param_is_not 3 "$stored_gain" || fail "Up left the gain at $stored_gain"
sleep 0.5
edited_gain="$(unit_param 3)"

echo "-- Ctrl+K opens Compare; Return compares A with slot $other"
xdotool key ctrl+k
open_window "Compare"
sleep 0.5
import -window root "$out/compare-pick.png"
xdotool key Return
wait_for 20 log_has "Compare: A " || fail "the comparison did not start"
wait_for 10 log_has "Status shows: A: " || fail "the status does not say A plays"
sleep 1
import -window root "$out/compare-view.png"

echo "-- the A/B key five times: the unit plays B, A, B, A, B"
for press in 1 2 3 4 5; do
    if [ $(( press % 2 )) -eq 1 ]; then side=B want="$other_gain"; else side=A want="$edited_gain"; fi
    before="$(log_count "Compare: $side plays")"
    xdotool key ctrl+b
    wait_for 20 count_is_above "Compare: $side plays" "$before" || fail "press $press did not play $side"
    wait_for 20 param_is 3 "$want" || fail "press $press: the unit's gain is $(unit_param 3), not $side's $want"
done
wait_for 10 log_has "Status shows: B: " || fail "the status never said B plays"
sleep 1
import -window root "$out/compare-b-plays.png"
[ "$(slot_state "$other")" = "$other_before" ] || fail "slot $other changed while comparing"
param_is 3 "$stored_gain" "$program" || fail "slot $program was stored while comparing"

echo "-- Ctrl+L leaves with A playing, as it was"
xdotool key ctrl+l
wait_for 20 log_has "Compare: left, A plays" || fail "the comparison was not left"
wait_for 20 param_is 3 "$edited_gain" || fail "after leaving the unit's gain is $(unit_param 3), not A's $edited_gain"
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Compare\$' >/dev/null" || fail "the view stayed open"

echo "-- Ctrl+S stores A: slot $program holds A's edit, slot $other is unchanged"
give_window_focus
xdotool key ctrl+s
wait_for 30 param_is 3 "$edited_gain" "$program" ||
    fail "slot $program has gain $(unit_param 3 "$program"), not A's $edited_gain"
[ "$(slot_state "$other")" = "$other_before" ] || fail "slot $other changed"

close_editor
echo "compare test passed"
