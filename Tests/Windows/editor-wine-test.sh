#!/usr/bin/env bash
# The Windows editor end to end under Wine, with real input: the editor of
# the build's virtual-unit folder (where the virtual unit's stand-in
# hidapi.dll takes the real one's place) on a private X server and a fresh
# Wine prefix, driven with xdotool at the page's design coordinates. It
# changes the preset and drags GAIN, checked through the Windows control
# tool (the unit's own answers), and checks the Windows behaviours: the
# artwork from the program's resource, the log and the settings in the
# roaming application-data folder "Velorix", the log's CR LF line ends.
#   editor-wine-test.sh VIRTUAL_UNIT_FOLDER OUT
set -euo pipefail

folder="$(readlink -f "$1")" out="$2"
editor="$folder/VelorixEditor.exe"
control_exe="$folder/velorix-virtual-unit.exe"
standin="" # the stand-in is the hidapi.dll beside the editor
source "$(dirname "${BASH_SOURCE[0]}")/../Gui/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../Tools/Windows/wine.sh"

end_wine_session() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    end_editor_session
}
trap end_wine_session EXIT

start_xvfb 1920x1080 || fail "Xvfb did not start"
started="$(date +%s.%N)"
prepare_wine_prefix "$out/wine"
echo "Wine prefix ready in $(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s"

appdata="$(wine_appdata)"
log="$appdata/Velorix/Velorix Log.txt"
unit_windows="$(wine_path "$unit")"
mkdir -p "$unit"
# The Windows control tool, run under Wine, on the unit the editor serves.
wine_control() { shift; wine "$control_exe" "$unit_windows" "$@" | tr -d '\r'; }
control=wine_control

unit_program() { "$control" "$unit" state | sed -n 's/.* program=\([0-9-]*\).*/\1/p'; }
program_is() { [ "$(unit_program)" = "$1" ]; }
row_y() { echo $(( 74 + 24 * $1 + 12 )); }

echo "-- the editor starts under Wine and reads the unit"
started="$(date +%s.%N)"
(cd "$folder" && VELORIX_VIRTUAL_UNIT="$unit_windows" exec wine "$editor") >>"$out/editor.out" 2>&1 &
editor_pid=$!
wait_for 90 refreshed 1 || fail "the editor's log never said 'Refreshing complete'"
echo "started and refreshed in $(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s"
window="$(xdotool search --onlyvisible --name '^Velorix$' | head -n 1)"
[ -n "$window" ] || fail "no window named Velorix"
read -r wx wy < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')
[ "$width" = 1052 ] && [ "$height" = 677 ] || fail "window is ${width}x${height}, not 1052x677"
sleep 1

import -window "$window" "$out/editor.png"
deviation="$(convert "$out/editor.png" -format '%[fx:standard_deviation]' info:)"
colours="$(convert "$out/editor.png" -format '%k' info:)"
echo "screenshot: $out/editor.png (deviation $deviation, $colours colours)"
awk -v d="$deviation" -v c="$colours" 'BEGIN { exit !(d > 0.02 && c > 16) }' || fail "the window looks blank"

echo "-- a click on a preset row changes the unit's preset"
click_at 80 "$(row_y 3)"
wait_for 30 program_is 3 || fail "the unit plays preset $(unit_program), not 3"
sleep 1

echo "-- a vertical drag on GAIN changes parameter 3"
# GAIN's range is 0 to 10 over 200 pixels: 40 pixels up add a fifth of it.
gain_before="$(unit_param 3)"
expected="$(awk -v v="$gain_before" 'BEGIN { p = v + 0.2; if (p > 1) p = 1; printf "%.4f", p }')"
drag_at 332 337 -40
wait_for 30 param_is 3 "$expected" || fail "gain is $(unit_param 3) after the drag, not $expected (was $gain_before)"
import -window "$window" "$out/edited.png"

echo "-- the close button asks to discard the edit and ends the program"
xdotool mousemove --sync $(( wx + 1017 + 9 )) $(( wy + 15 + 9 )) click 1
wait_for 10 sh -c "xdotool search --name 'Discard changes' >/dev/null" || fail "no 'Discard changes?' box"
xdotool windowfocus --sync "$(xdotool search --name 'Discard changes' | head -n 1)" 2>/dev/null || true
xdotool key Return
wait_for 30 sh -c "! kill -0 $editor_pid 2>/dev/null" || fail "the editor did not end"
wait "$editor_pid" || fail "the editor exited with an error"
editor_pid=""

echo "-- settings and log in the roaming application-data folder, CR LF line ends"
[ -f "$appdata/Velorix/Velorix.settings" ] || fail "no Velorix.settings in $appdata/Velorix"
grep -q 'name="windowX"' "$appdata/Velorix/Velorix.settings" || fail "the window position was not stored"
lines="$(wc -l < "$log")"
crlf="$(grep -c $'\r$' "$log")" || true
[ "$lines" -gt 5 ] && [ "$crlf" = "$lines" ] || fail "$crlf of the log's $lines lines end in CR LF"
echo "Windows editor test passed"
