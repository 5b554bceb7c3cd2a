#!/usr/bin/env bash
# The library page end to end with real input: the real editor on a private
# X server against a virtual unit through the hidapi stand-in, its library
# folder set in its settings. Ctrl+7 shows the page with the keyboard in the
# search box, so typing narrows the table at once; a row dragged onto slot 9
# of the unit's slots is stored there once the player says Store, and the
# preset it replaced is kept in the library's "Replaced" collection. The
# page logs what the table shows; the unit's state is read through its
# control tool.
#   library-page-test.sh EDITOR STAND_IN CONTROL_TOOL CLI OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" cli="$4" out="$5"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/dialog-actions.sh"

library="$out/library"
python3 "$(dirname "${BASH_SOURCE[0]}")/../../Benchmarks/make-library.py" "$library" --count 12 --cli "$cli" ||
    fail "could not write the library"
total="$(find "$library" -name '*.pre' | wc -l)"
mkdir -p "$HOME/.config/Velorix"
cat >"$HOME/.config/Velorix/Velorix.settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="libraryFolder" val="$library"/>
</PROPERTIES>
XML

# The table shows $1 rows for the search text $2, by the page's last line.
shows() {
    grep "Library page: [0-9]* of $total presets shown" "$log" 2>/dev/null | tail -n 1 |
        grep -q "Library page: $1 of $total presets shown for \"$2\""
}

start_editor_session
xdotool windowfocus --sync "$window" 2>/dev/null || true

echo "-- Ctrl+7 shows the library with every preset; typing at once narrows the table"
xdotool key ctrl+7
wait_for 10 shows "$total" "" || fail "the library page does not show the $total presets"
wanted="$(cd "$library" && find . -name '00007 *.pre' | sed 's|^\./||')"
[ -n "$wanted" ] || fail "no preset 00007 in the library"
xdotool type --delay 40 "00007"
wait_for 10 shows 1 "00007" || fail "the search for 00007 does not narrow the table to one row"
import -window "$window" "$out/library-search.png"

echo "-- Tab goes on from the search box to the collections and the table"
for _ in $(seq 10); do
    xdotool key Tab
    sleep 0.1
    focused_on "Library presets" && break
done
focused_on "Library presets" || fail "Tab never reached the table"
grep -q "Keyboard focus: Collections" "$log" || fail "Tab passed the collections by"

replaced_name="$(unit_preset_name 9)"
echo "-- a row dragged onto slot 9 is stored there after the question"
# The table's first row, then the slots' tenth row (slot 9), 24 high from y 112.
row_x=300 row_y=$(( 112 + 20 + 11 ))
slot_x=960 slot_y=$(( 112 + 9 * 24 + 12 ))
move_to "$row_x" "$row_y"
xdotool mousedown 1
for i in $(seq 1 12); do
    move_to $(( row_x + (slot_x - row_x) * i / 12 )) $(( row_y + (slot_y - row_y) * i / 12 ))
    sleep 0.03
done
sleep 0.2
xdotool mouseup 1
wait_for 10 grep -qF "Library page: storing $library/$wanted into slot 9" "$log" ||
    fail "the drop did not store $wanted into slot 9"
stored_name="$("$cli" inspect --json "$library/$wanted" | python3 -c 'import json, sys; print(json.load(sys.stdin)["name"])')"
open_window "Store to Slot"
name_is 9 "$replaced_name" || fail "slot 9 changed before the player answered"
xdotool key Return
wait_for 20 name_is 9 "$stored_name" || fail "slot 9 is called '$(unit_preset_name 9)', not '$stored_name'"

echo "-- the preset it replaced is kept in Replaced"
kept_holds_replaced() {
    local file
    for file in "$library/Replaced/"*"Slot 009"*.pre; do
        [ -f "$file" ] || continue
        [ "$("$cli" inspect --json "$file" | python3 -c 'import json, sys; print(json.load(sys.stdin)["name"])')" = \
            "$replaced_name" ] && return 0
    done
    return 1
}
wait_for 10 kept_holds_replaced || fail "no kept preset '$replaced_name' of slot 9 in Replaced"

close_editor
echo "library page test passed"
