# Sourced by the end-to-end scripts after editor-session.sh: finding the
# editor's dialogs, menus and file choosers by their window titles and
# acting in them. Without a window manager a dialog's content fills its
# whole window, so positions are taken from the window's own geometry.

# The page shows Ready as an empty status line.
shows_ready() { grep "Status shows:" "$log" | tail -n 1 | tr -d '\r' | grep -q "Status shows: *$"; }

# A top-level window by its title (a regular expression, whole), and its
# geometry in X, Y, WIDTH, HEIGHT.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }
open_window() {
    wait_for 10 has_window "$1" || fail "no window '$1'"
    local id
    id="$(window_named "$1")"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
}
click_in_window() { xdotool mousemove --sync $(( X + $1 )) $(( Y + $2 )) click 1; }

# A menu ignores clicks in its first moments.
pick_menu_item() {
    open_window "menu"
    sleep 0.6
    click_in_window 100 "$1"
}

# A file chooser: its file box has the keyboard when it opens; the whole
# box is replaced by a full path, then Return twice (the first shows the
# path's folder with the file's name in the box, the second chooses it).
choose_file() {
    local title="$1" path="$2" returns="${3:-2}"
    open_window "$title"
    xdotool key ctrl+a
    type_chosen_file "$title" "$path" "$returns"
}

# The same as a player types into a save chooser: straight over the
# proposed name, which is selected without its extension.
choose_file_as_typed() {
    open_window "$1"
    type_chosen_file "$@"
}

type_chosen_file() {
    local title="$1" path="$2" returns="${3:-2}"
    xdotool type --delay 15 "$path"
    for _ in $(seq "$returns"); do
        xdotool key Return
        sleep 0.5
    done
    wait_for 10 sh -c "! xdotool search --onlyvisible --name '^$title\$' >/dev/null" ||
        fail "the chooser '$title' stayed open"
}

# The preset manager, opened with its button on the edit page; its cells
# (column by 32 rows) in the window, and a drag of cell $1 down by $2 rows
# in small steps, as a hand does.
open_preset_manager() {
    click_at 81 646
    open_window "Preset Manager"
}
manager_cell_x() { echo $(( X + 11 + ($1 / 32) * 150 + 60 )); }
manager_cell_y() { echo $(( Y + 11 + ($1 % 32) * 20 + 10 )); }
drag_manager_cell() {
    local cell="$1" rows="$2" steps=10 step
    xdotool mousemove --sync "$(manager_cell_x "$cell")" "$(manager_cell_y "$cell")" click 1
    sleep 0.2
    xdotool mousedown 1
    for step in $(seq 1 "$steps"); do
        xdotool mousemove "$(manager_cell_x "$cell")" $(( $(manager_cell_y "$cell") + rows * 20 * step / steps ))
        sleep 0.03
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}
# The manager's buttons along its bottom edge.
manager_button() {
    case "$1" in
    undo) click_in_window 50 $(( HEIGHT - 18 )) ;;
    redo) click_in_window 150 $(( HEIGHT - 18 )) ;;
    save) click_in_window $(( WIDTH - 150 )) $(( HEIGHT - 18 )) ;;
    esac
}
