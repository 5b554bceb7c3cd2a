#!/usr/bin/env bash
# The global, footswitch and MIDI CC pages end to end with real input: the
# real editor on a private X server against a virtual unit, driven with
# xdotool at the pages' design coordinates. The checks read the unit's
# values through its control tool; what the page draws after a change on
# the unit's side is read from the screen.
#   settings-pages-test.sh EDITOR STAND_IN CONTROL_TOOL OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"

# The page buttons by number.
show_page() { click_tab "$1"; move_to 5 300; sleep 0.5; }
footswitch_page=1 midi_page=2 global_page=4

# Whether the 16 x 16 toggle or radio button at ($1, $2) is drawn lit: the
# red of its centre pixel.
lit() {
    local red
    red="$(import -window "$window" -crop 1x1+$(( $1 + 8 ))+$(( $2 + 8 )) -depth 8 txt:- |
        sed -n 's/^0,0: *(\([0-9.]*\),.*/\1/p')"
    awk -v r="$red" 'BEGIN { exit !(r + 0 > 150) }'
}
dark() { ! lit "$@"; }

start_editor_session

echo "-- global page: a toggle flips its parameter"
show_page "$global_page"
silent_before="$(unit_param 147)"
silent_after="$(awk -v v="$silent_before" 'BEGIN { print (int(v) == 0) ? 1 : 0 }')"
click_at 588 440
wait_for 20 param_is 147 "$silent_after" || fail "tuner silent is $(unit_param 147), not $silent_after"
move_to 5 300
if [ "$silent_after" = 1 ]; then wait_for 10 lit 580 432; else wait_for 10 dark 580 432; fi ||
    fail "the SILENT toggle does not show $silent_after"

echo "-- global page: a radio choice sets its value, the group follows"
click_at 588 150 # MAIN OUTPUT MODES: MONO
wait_for 20 param_is 139 1 || fail "main mode is $(unit_param 139), not 1 (MONO)"
click_at 927 150 # DUAL RIGHT
wait_for 20 param_is 139 3 || fail "main mode is $(unit_param 139), not 3 (DUAL RIGHT)"
move_to 5 300
wait_for 10 lit 919 142 || fail "DUAL RIGHT is not lit"
wait_for 10 dark 580 142 || fail "MONO is still lit after DUAL RIGHT"

echo "-- global page: dragging a knob's value label steps its parameter"
# MAIN's read-out above its knob: 30 pixels up are 10 steps of 0.1 dB.
level_before="$(unit_param 136)"
level_expected="$(awk -v v="$level_before" 'BEGIN { p = v + 1.0; if (p > 12) p = 12; printf "%.4f", p }')"
drag_at 95 125 -30
wait_for 20 param_is 136 "$level_expected" || fail "main level is $(unit_param 136), not $level_expected"

echo "-- footswitch page: a grid click assigns the block to the switch"
show_page "$footswitch_page"
# Amp's cell under UP (switch code 11) cycles: assigned 22, inverted 23, none -1.
after_up_click() { awk -v v="$1" 'BEGIN { v = int(v); if (v == 22) print 23; else if (v == 23) print -1; else print 22 }'; }
amp="$(unit_param 263)"
for _ in 1 2 3; do
    amp="$(after_up_click "$amp")"
    click_at 920 269
    wait_for 20 param_is 263 "$amp" || fail "amp's footswitch is $(unit_param 263), not $amp"
done

echo "-- MIDI CC page: plus and minus step a controller number"
show_page "$midi_page"
# A unit that keeps no value yet for WAH PEDAL uses the default, CC 21.
wah_before="$(unit_param 306)"
wah_before="${wah_before:-21}"
click_at 347 207 # WAH PEDAL plus
wait_for 20 param_is 306 "$(( ${wah_before%.*} + 1 ))" || fail "wah pedal CC is $(unit_param 306), not $(( ${wah_before%.*} + 1 ))"
sleep 0.5
click_at 332 207 # minus
wait_for 20 param_is 306 "${wah_before%.*}" || fail "wah pedal CC is $(unit_param 306), not ${wah_before%.*}"

echo "-- a global changed on the unit shows after a refresh"
show_page "$global_page"
wait_for 10 dark 919 239 || fail "AUX DUAL RIGHT is lit before the unit changed"
"$control" "$unit" global 140 3 >/dev/null || fail "the unit did not take the global"
"$control" "$unit" unplug >/dev/null
"$control" "$unit" plug >/dev/null
wait_for 60 refreshed 2 || fail "no refresh after the unit came back"
move_to 5 300
wait_for 10 lit 919 239 || fail "AUX DUAL RIGHT is not lit after the refresh"
wait_for 10 dark 693 239 || fail "AUX STEREO is still lit after the refresh"
import -window "$window" "$out/global-page.png"

close_editor
echo "settings pages test passed"
