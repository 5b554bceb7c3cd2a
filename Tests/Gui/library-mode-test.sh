#!/usr/bin/env bash
# A preset file edited with no unit attached, end to end: the real editor
# started with the file on its command line (no unit on the stand-in's bus),
# Tab to GAIN, Up, Ctrl+S. The file's gain changed and nothing else in it.
#   library-mode-test.sh EDITOR STAND_IN CONTROL_TOOL CLI OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" cli="$4" out="$5"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"

log_has() { tr -d '\r' <"$log" 2>/dev/null | grep -qF -- "$1"; }

mkdir -p "$out/files"
file="$out/files/Glass Clean.pre"
"$cli" export-preset --virtual="$out/maker" 2 "$file" >/dev/null || fail "velorix-cli did not make a preset file"
"$cli" inspect --json "$file" >"$out/before.json" || fail "velorix-cli cannot read the preset file"
gain_slot="$("$cli" catalogue --json | python3 -c 'import json, sys; print(next(p["slot"] for p in json.load(sys.stdin) if p["id"] == 3))')"

start_xvfb 1920x1080 || fail "Xvfb did not start"
echo "-- the editor starts with the file and no unit, in library mode"
LD_PRELOAD="$standin" "$editor" "$file" >>"$out/editor.out" 2>&1 &
editor_pid=$!
wait_for 60 log_has "Library mode: $file" || fail "the editor did not open $file in library mode"
window="$(xdotool search --onlyvisible --name '^Velorix$' | head -n 1)"
[ -n "$window" ] || fail "no window named Velorix"
read -r wx wy < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
wait_for 20 log_has "Status shows: Library" || fail "the status does not say Library"
sleep 1
import -window root "$out/library-mode.png"
xdotool windowfocus --sync "$window" 2>/dev/null || true

echo "-- Tab to GAIN, Up, Ctrl+S"
tab_to GAIN
xdotool key Up
sleep 0.5
xdotool key ctrl+s
wait_for 20 log_has "Library mode: saved $file" || fail "Ctrl+S did not save the file"

echo "-- the file's gain changed, and nothing else in it"
"$cli" inspect --json "$file" >"$out/after.json" || fail "the saved file cannot be read"
python3 - "$out/before.json" "$out/after.json" "$gain_slot" <<'PY' || fail "the saved file differs otherwise"
import json, sys
before, after = (json.load(open(path)) for path in sys.argv[1:3])
gain = int(sys.argv[3])
old, new = dict(map(tuple, before.pop("params"))), dict(map(tuple, after.pop("params")))
assert new[gain] > old[gain], f"gain {old[gain]} -> {new[gain]}"
changed = sorted(slot for slot in old.keys() | new.keys() if old.get(slot) != new.get(slot))
assert changed == [gain], f"changed slots {changed}"
assert before == after, "the name, index or cabinet changed"
PY

close_editor
echo "library mode test passed"
