# bash completion for velorix-cli: its commands, each command's options,
# parameter names for "get", "set" and "edit FILE set" (as "velorix-cli
# params --names" lists them), the actions of "library", folders for
# --virtual and --dir and files for --file and the other arguments (the
# presets of "diff" too, beside its --current). The lists
# come from velorix-cli itself, so they follow the installed version.

_velorix_cli_commands()
{
    "$1" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p'
}

_velorix_cli_options()
{
    "$1" "$2" --help 2>/dev/null | sed -n 's/^  \(--[a-z-]*\).*/\1/p'
}

# Completes $cur from the lines that "$@" prints, quoted for the shell.
_velorix_cli_lines()
{
    local word=${cur#[\'\"]} line
    word=${word//\\/}
    local IFS=$'\n'
    COMPREPLY=()
    for line in $("$@" 2>/dev/null); do
        [[ $line == "$word"* ]] && COMPREPLY+=("$line")
    done
    # Outside quotes readline replaces only the text after the last colon.
    if [[ $cur != [\'\"]* && $word == *:* && $COMP_WORDBREAKS == *:* ]]; then
        local colon=${word%"${word##*:}"}
        COMPREPLY=("${COMPREPLY[@]#"$colon"}")
    fi
    # Quoted as file names are: blanks escaped, or left as they are inside
    # a quote the user opened.
    compopt -o filenames 2>/dev/null
}

# Completes $cur as a file name.
_velorix_cli_files()
{
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
}

_velorix_cli()
{
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        # Keeps "Amp: Gain" and --virtual=DIR in one word each.
        _init_completion -n :=
    else
        words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
        cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    fi
    local program=${words[0]} command="" positionals=0 i word

    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if [[ $word == --virtual || $word == --dir || $word == --file ]]; then
            [[ ${words[i+1]} == = ]] && ((i++))
            ((i++))
        elif [[ $word != -* ]]; then
            if [[ -z $command ]]; then command=$word; else ((positionals++)); fi
        fi
    done

    # Readline replaces only the text after the '=' of --virtual=DIR.
    local folderOption
    for folderOption in --virtual --dir; do
        [[ $cur == $folderOption=* ]] && prev=$folderOption cur=${cur#"$folderOption="}
        [[ $prev == = && ${words[cword-2]} == "$folderOption" ]] && prev=$folderOption
    done
    if [[ $prev == --virtual || $prev == --dir ]]; then
        local IFS=$'\n'
        COMPREPLY=($(compgen -d -- "$cur"))
        compopt -o filenames 2>/dev/null
        return
    fi
    [[ $cur == --file=* ]] && prev=--file cur=${cur#--file=}
    [[ $prev == = && ${words[cword-2]} == --file ]] && prev=--file
    if [[ $prev == --file ]]; then
        _velorix_cli_files
        return
    fi
    if [[ $cur == -* ]]; then
        if [[ -n $command ]]; then
            COMPREPLY=($(compgen -W "$(_velorix_cli_options "$program" "$command") --help" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "--virtual --help --version" -- "$cur"))
        fi
        return
    fi
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$(_velorix_cli_commands "$program") help" -- "$cur"))
        return
    fi
    case $command in
        get | set)
            ((positionals == 0)) && _velorix_cli_lines "$program" params --names
            ;;
        edit)
            if ((positionals == 0)); then
                _velorix_cli_files
            elif ((positionals == 1)); then
                COMPREPLY=($(compgen -W "set" -- "$cur"))
            elif ((positionals == 2)); then
                _velorix_cli_lines "$program" params --names
            fi
            ;;
        library)
            ((positionals == 0)) && COMPREPLY=($(compgen -W "list search add tag" -- "$cur"))
            ;;
        info | list | select | rename | reorder | catalogue | layouts | params | help)
            ;;
        *)
            _velorix_cli_files
            ;;
    esac
}
complete -F _velorix_cli velorix-cli
