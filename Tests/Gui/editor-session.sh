# Sourced by the end-to-end scripts of the editor's pages: the real editor on
# a private X server against a virtual unit through the hidapi stand-in,
# driven with xdotool at design coordinates and checked through the unit's
# control tool. The script sets editor, standin, control and out before
# sourcing; start_editor_session starts Xvfb and the editor and waits for
# its first refresh, setting window, wx and wy.

rm -rf "$out"
mkdir -p "$out/home"
export HOME="$out/home"
unset XDG_CONFIG_HOME
unit="$out/unit"
log="$HOME/.config/Velorix/Velorix Log.txt"

source "$(dirname "${BASH_SOURCE[0]}")/../../Tools/xvfb.sh"
end_editor_session_on_exit

fail() {
    echo "FAIL: $*" >&2
    [ -f "$log" ] && { echo "--- log:"; tail -n 40 "$log"; } >&2
    [ -f "$out/editor.out" ] && { echo "--- output:"; tail -n 20 "$out/editor.out"; } >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null && echo "screenshot: $out/failure.png" >&2
    exit 1
}

wait_for() {
    local limit=$(( $1 * 10 ))
    shift
    for _ in $(seq "$limit"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

refreshed() {
    local count
    count="$(grep -c "Refreshing complete" "$log" 2>/dev/null)" || count=0
    [ "$count" -ge "$1" ]
}

# The unit's value of parameter $1 (of preset $2, default the one playing).
# Whether the editor's log says the keyboard is on the control named $1.
focused_on() { grep "Keyboard focus:" "$log" 2>/dev/null | tail -n 1 | tr -d '\r' | grep -q "Keyboard focus: $1\$"; }
# Presses Tab until the keyboard is on the control named $1.
tab_to() {
    for _ in $(seq 120); do
        xdotool key Tab
        sleep 0.05
        focused_on "$1" && return 0
    done
    fail "Tab never reached $1"
}

unit_param() { { "$control" "$unit" param "$@" || true; } | sed -n 's/^ok //p'; }
# Whether parameter $1 (of preset $3, default the one playing) is $2, to 3 decimals.
param_is() { awk -v a="$(unit_param "$1" ${3:-})" -v b="$2" 'BEGIN { d = a - b; exit !(a != "" && d < 0.001 && d > -0.001) }'; }
param_is_not() { ! param_is "$@"; }

# Drags GAIN 40 pixels up and waits until the unit's parameter 3 follows;
# sets expected to the value it must reach. GAIN's range is 0 to 10 over 200
# pixels: 40 pixels up add a fifth of it.
gain_drag_reaches_the_unit() {
    local before
    before="$(unit_param 3)"
    expected="$(awk -v v="$before" 'BEGIN { p = v + 0.2; if (p > 1) p = 1; printf "%.4f", p }')"
    drag_at 332 337 -40
    wait_for 30 param_is 3 "$expected" || fail "gain is $(unit_param 3) after the drag, not $expected (was $before)"
}

# The unit's playing preset and a slot's name, and checks on them.
unit_program() { "$control" "$unit" state | sed -n 's/.* program=\([0-9-]*\).*/\1/p'; }
unit_preset_name() { "$control" "$unit" preset "$1" | sed -n 's/^ok //p'; }
program_is() { [ "$(unit_program)" = "$1" ]; }
name_is() { [ "$(unit_preset_name "$1")" = "$2" ]; }

# The centre x of the window's tab N (0 edit, 1 footswitches, 2 MIDI CC,
# 3 cabinets, 4 global, 5 backup, 6 library, 7 the File menu), as the main
# component spaces them: 131 wide from x = 2. The tabs' centres are at y = 58.
tab_x() { echo $(( 2 + 131 * $1 + 65 )); }
tab_y=58
click_tab() { click_at "$(tab_x "$1")" "$tab_y"; }

# Pointer actions at page coordinates (the window's content is the page).
move_to() { xdotool mousemove --sync $(( wx + $1 )) $(( wy + $2 )); }
click_at() { move_to "$1" "$2"; xdotool click 1; }
double_click_at() { move_to "$1" "$2"; xdotool click --repeat 2 --delay 60 1; }
# Vertical drag from ($1, $2) by $3 pixels (negative is up), in small steps.
drag_at() {
    local x="$1" y="$2" distance="$3" steps=8 i
    move_to "$x" "$y"
    xdotool mousedown 1
    for i in $(seq "$steps"); do
        move_to "$x" $(( y + distance * i / steps ))
        sleep 0.02
    done
    xdotool mouseup 1
}

# Starts the editor on the display already running and waits until its log
# gains a line matching $1 (default: a completed refresh); sets window, wx
# and wy. The log is kept across starts, so only new lines count.
launch_editor() {
    local ready="${1:-Refreshing complete}" before
    before="$(grep -c "$ready" "$log" 2>/dev/null)" || before=0
    LD_PRELOAD="$standin" VELORIX_VIRTUAL_UNIT="$unit" "$editor" >>"$out/editor.out" 2>&1 &
    editor_pid=$!
    wait_for 60 log_gained "$ready" "$before" || fail "the editor's log never said '$ready'"
    window="$(xdotool search --onlyvisible --name '^Velorix$' | head -n 1)"
    [ -n "$window" ] || fail "no window named Velorix"
    read -r wx wy < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    sleep 1
}

log_gained() {
    local count
    count="$(grep -c "$1" "$log" 2>/dev/null)" || count=0
    [ "$count" -gt "$2" ]
}

start_editor_session() {
    start_xvfb 1920x1080 || fail "Xvfb did not start"
    launch_editor
}

# Closes the editor with its close button, discarding unsaved preset edits
# when it asks, and checks that it ended well.
close_editor() {
    xdotool mousemove --sync $(( wx + 1017 + 9 )) $(( wy + 15 + 9 )) click 1
    if wait_for 3 sh -c "xdotool search --name 'Discard changes' >/dev/null"; then
        xdotool windowfocus --sync "$(xdotool search --name 'Discard changes' | head -n 1)" 2>/dev/null || true
        xdotool key Return
    fi
    wait_for 20 sh -c "! kill -0 $editor_pid 2>/dev/null" || fail "the close button did not quit the editor"
    wait "$editor_pid" || fail "the editor exited with an error"
    editor_pid=""
}
