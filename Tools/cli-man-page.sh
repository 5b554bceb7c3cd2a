#!/usr/bin/env bash
# Writes velorix-cli's manual page from the program's own help, so that the
# page lists exactly the commands and options the program accepts: the
# commands by group as `--help` lists them, each with the options its own
# `<command> --help` describes.
#   cli-man-page.sh VELORIX_CLI OUT.1
set -euo pipefail

cli="$1"
out="$2"

help="$("$cli" --help)"
version="$("$cli" --version)"
# The release's month, or the build's when SOURCE_DATE_EPOCH is not given.
date="$(LC_ALL=C date -u ${SOURCE_DATE_EPOCH:+-d "@$SOURCE_DATE_EPOCH"} '+%B %Y')"

# roff text: backslashes and hyphens escaped, no line taken for a request.
escape() {
    sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/"
}

# The help's entries as "group<TAB>left column<TAB>right column", one a line;
# an entry whose left column is too wide has its right column on the next line.
entries() {
    awk '
        /^[^ ].*:$/ { group = substr($0, 1, length($0) - 1); next }
        /^  [^ ]/ {
            line = substr($0, 3)
            split_at = match(line, /  +/)
            if (split_at) { print group "\t" substr(line, 1, split_at - 1) "\t" substr(line, split_at + RLENGTH) }
            else { pending = line }
            next
        }
        /^   +[^ ]/ && pending != "" {
            sub(/^ +/, "")
            print group "\t" pending "\t" $0
            pending = ""
        }'
}

# A command's options from its own help, as "option<TAB>description".
command_options() {
    "$cli" "$1" --help | awk '
        /^Options:$/ { in_options = 1; next }
        in_options && /^  [^ ]/ {
            line = substr($0, 3)
            if (match(line, /  +/)) print substr(line, 1, RSTART - 1) "\t" substr(line, RSTART + RLENGTH)
        }'
}

{
    echo ".TH VELORIX-CLI 1 \"$date\" \"$(escape <<<"$version")\" \"User Commands\""
    echo ".SH NAME"
    echo "velorix-cli \\- edit and manage a Velorix amp modeller from a shell"
    echo ".SH SYNOPSIS"
    echo ".B velorix-cli"
    echo ".I command"
    echo ".RI [ options ]"
    echo ".RI [ arguments ]"
    echo ".br"
    echo ".B velorix-cli"
    echo ".I command"
    echo ".B \\-\\-help"
    echo ".SH DESCRIPTION"
    echo ".B velorix-cli"
    echo "reads and changes a Velorix guitar amplifier and effects modeller attached"
    echo "over USB, converts and inspects its files, and runs scripts of its own"
    echo "commands over one connection."
    echo "Each command's options follow its name; a command with"
    echo ".B \\-\\-virtual"
    echo "works on a virtual unit kept in a folder instead of the real one."
    echo ".SH COMMANDS"
    current_group=""
    while IFS=$'\t' read -r group left right; do
        [ "$group" = "Options" ] && continue
        if [ "$group" != "$current_group" ]; then
            echo ".SS $(escape <<<"$group")"
            current_group="$group"
        fi
        echo ".TP"
        echo ".B $(escape <<<"$left")"
        escape <<<"$right"
        options="$(command_options "${left%% *}")"
        if [ -n "$options" ]; then
            echo ".RS"
            while IFS=$'\t' read -r option description; do
                echo ".TP"
                echo ".B $(escape <<<"$option")"
                escape <<<"$description"
            done <<<"$options"
            echo ".RE"
        fi
    done < <(entries <<<"$help")
    echo ".SH OPTIONS"
    while IFS=$'\t' read -r group left right; do
        [ "$group" = "Options" ] || continue
        echo ".TP"
        echo ".B $(escape <<<"$left")"
        escape <<<"$right"
    done < <(entries <<<"$help")
    echo ".SH EXIT STATUS"
    echo "0 on success, 1 when the command failed, 2 when the command line was not"
    echo "understood;"
    echo ".B diff"
    echo "exits 0 when the presets are the same, 1 when they differ and 2 on trouble."
    echo "A unit that another program holds (the editor, or another"
    echo "velorix-cli) is not used: the command fails with the message"
    echo "\\(lqThe unit is in use by PROGRAM (process ID)\\(rq."
    echo ".SH SEE ALSO"
    echo ".BR VelorixEditor (1),"
    echo ".BR velorix-editor-demo (1),"
    echo ".BR velorix-virtual-unit (1)"
} >"$out.tmp"
mv "$out.tmp" "$out"
