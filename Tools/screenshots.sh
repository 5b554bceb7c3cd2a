#!/usr/bin/env bash
# Writes screenshots of every page of the editor, attached to a virtual
# unit, at the design size 1052 x 677 and at double size 2104 x 1354 (the
# cabinets page with its first slot selected), and of
# the edit page with each block of the signal chain selected
# (edit-block-NN.png by place in the chain, edit-block-loop.png) and of the
# progress overlay during a backup (backup-progress.png):
#   Tools/screenshots.sh [OUT [BUILD]]   (defaults: build/screenshots, build)
# Runs on a private Xvfb; needs the normal build (Tools/dev.sh build).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${2:-$root/build}"
out="${1:-$build/screenshots}"
editor="$build/Source/VelorixEditor"
standin="$build/Tools/VirtualHid/libvelorix-virtual-hid.so"
for file in "$editor" "$standin"; do
    [ -e "$file" ] || { echo "missing $file: run Tools/dev.sh build first" >&2; exit 1; }
done

work="$(mktemp -d)"
source "$root/Tools/xvfb.sh"
end_editor_session_on_exit "$work"
mkdir -p "$out" "$work/home"
export HOME="$work/home"
unset XDG_CONFIG_HOME
log="$HOME/.config/Velorix/Velorix Log.txt"

start_xvfb 2200x1400

LD_PRELOAD="$standin" VELORIX_VIRTUAL_UNIT="$work/unit" "$editor" >"$work/editor.out" 2>&1 &
editor_pid=$!
for _ in $(seq 600); do grep -q "Refreshing complete" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "Refreshing complete" "$log" || { echo "the editor did not finish reading the unit" >&2; exit 1; }
window="$(xdotool search --onlyvisible --name '^Velorix$' | head -n 1)"

pages=(edit footswitches midicc cabinets global backup library)
buttons=(2 133 264 395 526 657 788)

# Clicks page button i at scale s and saves the window as NAME.
shoot_pages() {
    local scale="$1" suffix="$2" x y
    read -r x y < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    for i in "${!pages[@]}"; do
        xdotool mousemove --sync $(( x + (buttons[i] + 65) * scale )) $(( y + 58 * scale )) click 1
        # The cabinets page with slot 1 selected shows its response curve.
        if [ "${pages[i]}" = cabinets ]; then
            xdotool mousemove --sync $(( x + 396 * scale )) $(( y + 180 * scale )) click 1
            sleep 1
        fi
        xdotool mousemove --sync $(( x + 5 )) $(( y + 200 * scale ))
        sleep 0.5
        import -window "$window" "$out/${pages[i]}$suffix.png"
        echo "$out/${pages[i]}$suffix.png"
    done
}

# Selects each block of the chain on the edit page at scale s and saves the
# window each time; the raised loop block last.
shoot_blocks() {
    local scale="$1" suffix="$2" x y order
    read -r x y < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    xdotool mousemove --sync $(( x + (buttons[0] + 65) * scale )) $(( y + 58 * scale )) click 1
    for order in $(seq 0 19); do
        xdotool mousemove --sync $(( x + (213 + 42 * order) * scale )) $(( y + 216 * scale )) click 1
        xdotool mousemove --sync $(( x + 5 )) $(( y + 200 * scale ))
        sleep 0.3
        import -window "$window" "$out/edit-block-$(printf '%02d' "$order")$suffix.png"
    done
    for order in $(seq 0 19); do
        xdotool mousemove --sync $(( x + (213 + 42 * order) * scale )) $(( y + 168 * scale )) click 1
    done
    xdotool mousemove --sync $(( x + 5 )) $(( y + 200 * scale ))
    sleep 0.3
    import -window "$window" "$out/edit-block-loop$suffix.png"
    echo "$out/edit-block-*$suffix.png"
}

# Starts a backup from the backup page at scale s and saves the window while
# the overlay shows its progress.
shoot_backup_progress() {
    local scale="$1" suffix="$2" x y chooser
    read -r x y < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    xdotool mousemove --sync $(( x + (buttons[5] + 65) * scale )) $(( y + 58 * scale )) click 1
    sleep 0.5
    xdotool mousemove --sync $(( x + 666 * scale )) $(( y + 323 * scale )) click 1
    for _ in $(seq 50); do
        chooser="$(xdotool search --onlyvisible --name '^Save Backup$' | head -n 1)" && [ -n "$chooser" ] && break
        sleep 0.1
    done
    [ -n "$chooser" ] || { echo "no backup file chooser" >&2; return 1; }
    xdotool windowfocus --sync "$chooser" 2>/dev/null || true
    # The file name box, above the chooser's buttons.
    eval "$(xdotool getwindowgeometry --shell "$chooser")"
    xdotool mousemove --sync $(( X + 300 )) $(( Y + HEIGHT - 62 )) click 1
    xdotool key ctrl+a
    xdotool type --delay 15 "$work/backup$suffix.vbu"
    local shown
    shown="$(grep -c "Status shows: Backing up" "$log" 2>/dev/null)" || shown=0
    xdotool key Return
    sleep 0.3
    xdotool key Return
    for _ in $(seq 100); do
        [ "$(grep -c "Status shows: Backing up" "$log" 2>/dev/null)" -gt "$shown" ] && break
        sleep 0.05
    done
    sleep 0.3
    import -window "$window" "$out/backup-progress$suffix.png"
    echo "$out/backup-progress$suffix.png"
    for _ in $(seq 300); do [ -s "$work/backup$suffix.vbu" ] && break; sleep 0.1; done
    [ -s "$work/backup$suffix.vbu" ] || { echo "the backup was not written" >&2; return 1; }
    sleep 1
}

# The EQ blocks with something to show, each block's curve over the whole
# EQ chain's: eq-preeq.png, eq-peq1.png, eq-peq2.png (left off, so dimmed),
# eq-peq3.png, eq-geq.png. At scale 1 the blocks are set first with their
# menus' arrows and knobs: the pre-EQ a high shelf, PEQ 1 a peak, PEQ 2 a
# notch (off), PEQ 3 a low shelf, the graphic EQ two bands.
shoot_eq_blocks() {
    local scale="$1" suffix="$2" x y place name steps enable
    read -r x y < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    at() { xdotool mousemove --sync $(( x + $1 * scale )) $(( y + $2 * scale )); }
    drag() {
        local i
        at "$1" "$2"
        xdotool mousedown 1
        for i in $(seq 8); do at "$1" $(( $2 + $3 * i / 8 )); sleep 0.02; done
        xdotool mouseup 1
    }
    xdotool mousemove --sync $(( x + (buttons[0] + 65) * scale )) $(( y + 58 * scale )) click 1
    # place in the chain, file name, steps of the Type menu, whether to enable
    for entry in "3 preeq 8 1" "8 peq1 11 1" "9 peq2 10 0" "10 peq3 7 1" "11 geq 0 1"; do
        read -r place name steps enable <<<"$entry"
        at $(( 213 + 42 * place )) 216
        xdotool click 1
        sleep 0.5
        if [ "$scale" = 1 ]; then
            # The panel starts at (450, 417): Enable's right arrow, then Type's.
            [ "$enable" = 1 ] && { at 713 433; xdotool click 1; sleep 0.2; }
            if [ "$name" = geq ]; then
                drag 577 491 -25   # 160 Hz up
                drag 577 585 30    # 2.6 kHz down
            else
                for _ in $(seq "$steps"); do at 713 466; xdotool click 1; sleep 0.05; done
                drag 526 541 -30   # Level
            fi
        fi
        at 5 200
        sleep 0.5
        import -window "$window" "$out/eq-$name$suffix.png"
    done
    echo "$out/eq-*$suffix.png"
}

shoot_pages 1 ""
shoot_blocks 1 ""
shoot_eq_blocks 1 ""
shoot_backup_progress 1 ""
xdotool windowmove --sync "$window" 0 0
xdotool windowsize --sync "$window" 2104 1354
sleep 1
shoot_pages 2 "@2x"
shoot_blocks 2 "@2x"
shoot_eq_blocks 2 "@2x"
shoot_backup_progress 2 "@2x"
