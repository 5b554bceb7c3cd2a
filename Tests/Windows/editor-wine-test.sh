#!/usr/bin/env bash
# The Windows program end to end under Wine, with real input: the installer
# run silently in a fresh Wine prefix, then its "Velorix Editor (demo)"
# program, which starts the installed editor with the virtual unit, on a
# private X server. The editor is driven with xdotool at the page's design
# coordinates: it changes the preset and drags GAIN, checked through the
# installed control tool (the unit's own answers). Then the Windows places:
# the log and settings in the roaming application-data folder "Velorix", the
# log's CR LF line ends; last the uninstaller removes the program.
#   editor-wine-test.sh SETUP_EXE OUT
set -euo pipefail

setup="$(readlink -f "$1")" out="$2"
standin="" editor="" # the installed demo brings both
source "$(dirname "${BASH_SOURCE[0]}")/../Gui/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../Tools/Windows/wine.sh"

end_wine_session() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    end_editor_session
}
trap end_wine_session EXIT

seconds_since() { awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }'; }

start_xvfb 1920x1080 || fail "Xvfb did not start"
started="$(date +%s.%N)"
prepare_wine_prefix "$out/wine"
echo "Wine prefix made in $(seconds_since "$started") s"

echo "-- the installer puts the program, the demo and the Start-menu entries in place"
program="$WINEPREFIX/drive_c/Program Files/Velorix Editor"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velorix Editor"
wine "$setup" /S || fail "the installer failed"
for file in VelorixEditor.exe velorix-cli.exe hidapi.dll resample.dll VelorixEditorDemo.exe Uninstall.exe \
    virtual-unit/VelorixEditor.exe virtual-unit/hidapi.dll virtual-unit/velorix-virtual-unit.exe; do
    [ -f "$program/$file" ] || fail "the installer did not install $file"
done
for entry in "Velorix Editor" "Velorix Editor (demo)" "Uninstall Velorix Editor"; do
    [ -f "$menu/$entry.lnk" ] || fail "no Start-menu entry '$entry'"
done
catalogue="$(wine "$program/velorix-cli.exe" catalogue --json)" || fail "the installed velorix-cli failed"
grep -q '"name": "Gain"' <<<"$catalogue" || fail "the installed velorix-cli printed no catalogue"

appdata="$(wine_appdata)"
log="$appdata/Velorix/Velorix Log.txt"
unit_windows="$(wine_path "$unit")"
mkdir -p "$unit"
# The installed control tool, run under Wine, on the unit the demo serves.
wine_control() { shift; wine "$program/virtual-unit/velorix-virtual-unit.exe" "$unit_windows" "$@" | tr -d '\r'; }
control=wine_control

unit_program() { "$control" "$unit" state | sed -n 's/.* program=\([0-9-]*\).*/\1/p'; }
program_is() { [ "$(unit_program)" = "$1" ]; }
unit_in_bootloader() { [[ "$("$control" "$unit" state)" == *" mode=bootloader product=0x003C"* ]]; }
row_y() { echo $(( 74 + 24 * $1 + 12 )); }

echo "-- the demo starts the editor, which reads the virtual unit"
started="$(date +%s.%N)"
VELORIX_VIRTUAL_UNIT="$unit_windows" wine "$program/VelorixEditorDemo.exe" >>"$out/editor.out" 2>&1 ||
    fail "the demo did not start the editor"
wait_for 90 refreshed 1 || fail "the editor's log never said 'Refreshing complete'"
echo "started and refreshed in $(seconds_since "$started") s"
window="$(xdotool search --onlyvisible --name '^Velorix$' | head -n 1)"
[ -n "$window" ] || fail "no window named Velorix"
read -r wx wy < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')
[ "$width" = 1052 ] && [ "$height" = 677 ] || fail "window is ${width}x${height}, not 1052x677"
sleep 1

# The artwork comes from the program's resource; a window that repaints
# only once (no repaint timer under Wine) would stay blank.
import -window "$window" "$out/editor.png"
deviation="$(convert "$out/editor.png" -format '%[fx:standard_deviation]' info:)"
colours="$(convert "$out/editor.png" -format '%k' info:)"
echo "screenshot: $out/editor.png (deviation $deviation, $colours colours)"
awk -v d="$deviation" -v c="$colours" 'BEGIN { exit !(d > 0.02 && c > 16) }' || fail "the window looks blank"

echo "-- the unit restarted into its bootloader (04d8:003c) and back is attached afresh"
"$control" "$unit" bootloader >/dev/null
wait_for 20 unit_in_bootloader || fail "the unit did not restart into its bootloader"
sleep 1.5
"$control" "$unit" normal >/dev/null
wait_for 60 refreshed 2 || fail "no refresh after the bootloader round trip"
sleep 1

echo "-- a click on a preset row changes the unit's preset"
click_at 80 "$(row_y 3)"
wait_for 30 program_is 3 || fail "the unit plays preset $(unit_program), not 3"
sleep 1

echo "-- a vertical drag on GAIN changes parameter 3"
gain_drag_reaches_the_unit
sleep 0.5
import -window "$window" "$out/edited.png"
# The preset list now marks the edited preset: the page repainted.
cmp -s <(convert "$out/editor.png" rgb:-) <(convert "$out/edited.png" rgb:-) && fail "the window did not repaint"

echo "-- the close button asks to discard the edit and ends the program"
xdotool mousemove --sync $(( wx + 1017 + 9 )) $(( wy + 15 + 9 )) click 1
wait_for 10 sh -c "xdotool search --name 'Discard changes' >/dev/null" || fail "no 'Discard changes?' box"
xdotool windowfocus --sync "$(xdotool search --name 'Discard changes' | head -n 1)" 2>/dev/null || true
xdotool key Return
wait_for 30 sh -c "! xdotool search --name '^Velorix$' >/dev/null" || fail "the editor's window did not close"
timeout 30 wineserver -w || fail "the editor did not end"

echo "-- settings and log in the roaming application-data folder, CR LF line ends"
[ -f "$appdata/Velorix/Velorix.settings" ] || fail "no Velorix.settings in $appdata/Velorix"
grep -q 'name="windowX"' "$appdata/Velorix/Velorix.settings" || fail "the window position was not stored"
lines="$(wc -l <"$log")"
crlf="$(grep -c $'\r$' "$log")" || true
[ "$lines" -gt 5 ] && [ "$crlf" = "$lines" ] || fail "$crlf of the log's $lines lines end in CR LF"

echo "-- the uninstaller removes the program and its entries, not the settings"
wine "$program/Uninstall.exe" /S
wait_for 30 sh -c "[ ! -e \"$program/VelorixEditor.exe\" ] && [ ! -e \"$menu\" ]" ||
    fail "the uninstaller left the program or its Start-menu entries"
[ -f "$appdata/Velorix/Velorix.settings" ] || fail "the uninstaller removed the settings"
echo "Windows program test passed"
