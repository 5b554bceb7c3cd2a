#!/usr/bin/env bash
# End-to-end check of who may use the unit and who may run an editor:
#  - while the editor holds the virtual unit, velorix-cli is refused with the
#    editor's name and process, exits 1 and leaves the unit's files as they were;
#  - another user's editor starts beside this user's (as root: a throwaway
#    account is made when missing; otherwise this part is skipped), and a
#    second start by this user still brings this user's window to the front;
#  - an editor started while another program holds the unit says who in its
#    status and takes the unit once it is free.
#   claim-test.sh EDITOR STAND_IN CONTROL_TOOL CLI OUT
set -euo pipefail

editor="$1" standin="$2" control="$3" cli="$4" out="$5"
source "$(dirname "${BASH_SOURCE[0]}")/editor-session.sh"
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
other_user=velorix-claim-test
other_pid="" holder="" holder_command=""
end_claim_test() {
    local pid
    for pid in "$other_pid" "$holder_command" "$holder"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    end_editor_session
}
trap end_claim_test EXIT

start_editor_session

# --- velorix-cli against the unit the editor holds ---
unit_files() { sha256sum "$unit"/*.vstate; }
files_before="$(unit_files)"
name_before="$(unit_preset_name 3)"
status=0
"$cli" rename 3 Taken --virtual="$unit" >"$out/cli.out" 2>"$out/cli.err" || status=$?
[ "$status" = 1 ] || fail "velorix-cli ended with status $status while the editor holds the unit"
expected="The unit is in use by VelorixEditor (process $editor_pid)"
grep -qF "$expected" "$out/cli.err" || fail "velorix-cli did not say '$expected' but: $(cat "$out/cli.err")"
[ "$(unit_files)" = "$files_before" ] || fail "the refused rename changed the unit's files"
name_is 3 "$name_before" || fail "the unit's preset 3 is no longer '$name_before'"
echo "velorix-cli refused: $(cat "$out/cli.err")"

# --- a second user's editor beside this one ---
# The root's children from top to bottom, as xwininfo lists them.
stacking() { xwininfo -root -children | awk '$1 ~ /^0x[0-9a-f]+$/ { print $1 }'; }
position() { stacking | grep -nx "$1" | cut -d: -f1; }
above() {
    local upper lower
    upper="$(position "$1")" lower="$(position "$2")"
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -lt "$lower" ]
}
editor_windows() { xdotool search --onlyvisible --name '^Velorix$' 2>/dev/null | sort -u; }

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: the second user's editor needs root to run a program as another account"
else
    id "$other_user" >/dev/null 2>&1 ||
        useradd --system --no-create-home --shell /usr/sbin/nologin "$other_user" ||
        fail "cannot create the account $other_user"
    other="$out/other"
    mkdir -p "$other/home"
    mkdir -m 700 "$other/runtime"
    chown -R "$other_user:" "$other"
    other_log="$other/home/.config/Velorix/Velorix Log.txt"
    first_window="$(printf '0x%x' "$window")"
    setpriv --reuid="$other_user" --regid="$other_user" --init-groups \
        env HOME="$other/home" XDG_RUNTIME_DIR="$other/runtime" DISPLAY="$DISPLAY" \
        LD_PRELOAD="$standin" VELORIX_VIRTUAL_UNIT="$other/unit" "$editor" >"$out/other-editor.out" 2>&1 &
    other_pid=$!
    other_refreshed() { grep -q "Refreshing complete" "$other_log" 2>/dev/null; }
    wait_for 60 other_refreshed ||
        fail "the second user's editor did not start and read its unit: $(tail -n 5 "$out/other-editor.out")"
    kill -0 "$other_pid" 2>/dev/null || fail "the second user's editor ended"
    [ "$(editor_windows | wc -l)" = 2 ] || fail "not two editor windows: $(editor_windows | tr '\n' ' ')"
    second_window="$(printf '0x%x' "$(editor_windows | grep -vx "$window" | head -n 1)")"
    [ -S "$other/runtime/velorix-editor.socket" ] || fail "the second user's editor does not listen for its second starts"
    [ -S "$XDG_RUNTIME_DIR/velorix-editor.socket" ] || fail "the second user's editor removed the first user's socket"
    wait_for 10 above "$second_window" "$first_window" || fail "the second user's window is not on top"

    status=0
    timeout 20 "$editor" >>"$out/second-start.out" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "the first user's second start ended with status $status"
    wait_for 10 above "$first_window" "$second_window" ||
        fail "a second start did not bring the first user's window over the second user's"
    sessions="$(grep -c "Begin Session" "$log")" || sessions=0
    [ "$sessions" = 1 ] || fail "the first user's log shows $sessions sessions: a second start started an editor"
    kill -0 "$other_pid" 2>/dev/null || fail "the second user's editor ended at the first user's second start"
    echo "second user: an editor of its own; a second start raised the first user's window"

    kill "$other_pid"
    wait_for 20 sh -c "! kill -0 $other_pid 2>/dev/null" || fail "the second user's editor did not end"
    other_pid=""
fi
close_editor

# --- an editor started while another program holds the unit ---
# flock holds the unit's lock while its command runs (-o: the command
# itself holds nothing); the editor is refused until the command ends.
flock -n -o "$unit/unit.lock" sh -c 'echo $$ >"$0"; exec sleep 300' "$out/holder.pid" &
holder=$!
wait_for 10 test -s "$out/holder.pid" || fail "flock did not take the unit's lock"
holder_command="$(cat "$out/holder.pid")"
launch_editor "Status shows: The unit is in use by flock (process $holder)"
refreshes="$(grep -c "Refreshing complete" "$log")" || refreshes=0
exchanges() { "$control" "$unit" state | sed -n 's/.* exchanges=\([0-9]*\).*/\1/p'; }
[ "$(exchanges)" = 0 ] || fail "the editor reached the unit that another program holds"
kill "$holder_command"
wait "$holder" 2>/dev/null || true
holder="" holder_command=""
wait_for 20 refreshed $(( refreshes + 1 )) || fail "the editor did not take the unit once it was free"
[ "$(exchanges)" -gt 0 ] || fail "the unit saw no exchanges after the editor took it"
close_editor
echo "claim test passed"
