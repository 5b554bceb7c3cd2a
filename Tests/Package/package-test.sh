#!/usr/bin/env bash
# Builds the Debian package from a build folder with cpack and reads it back
# with dpkg-deb: its control fields, its files, its maintainer scripts, the
# programs it unpacks, the demo launcher's path to the virtual unit's
# stand-in and the bash completion; then holds it to what a distribution
# checks: lintian, the AppStream metadata, the desktop entries, the MIME
# types of the files the editor opens (and the Windows installer's
# associations for the same files), and a manual page for every program,
# velorix-cli's naming everything its help does.
#   package-test.sh BUILD_DIR VERSION WORK_DIR
set -euo pipefail

build="$1"
version="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_equal() { # what actual expected
    [ "$2" = "$3" ] || fail "$1: '$2', expected '$3'"
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    exit 1
}
deb="$work/velorix-editor_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work" >&2; echo "FAIL: no $deb" >&2; exit 1; }

# Control fields.
expect_equal Package "$(dpkg-deb -f "$deb" Package)" velorix-editor
expect_equal Version "$(dpkg-deb -f "$deb" Version)" "$version"
expect_equal Architecture "$(dpkg-deb -f "$deb" Architecture)" "$(dpkg --print-architecture)"
expect_equal Section "$(dpkg-deb -f "$deb" Section)" sound
maintainer="$(dpkg-deb -f "$deb" Maintainer)"
[[ $maintainer =~ \<[^@]+@([^>]+)\>$ ]] || fail "Maintainer without an address: '$maintainer'"
[[ ${BASH_REMATCH[1]:-} =~ ^(localhost|example\.|.*\.invalid$|.*\.local$) ]] && fail "Maintainer at a placeholder host: '$maintainer'"
description="$(dpkg-deb -f "$deb" Description)"
expect_equal "Description's first line" "${description%%$'\n'*}" "editor for the Velorix amp and effects modeller"
[[ $description == *velorix-editor-demo* ]] || fail "the description does not name velorix-editor-demo"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libhidapi-hidraw0 libresample1 libcurl3-gnutls libfreetype6 libx11-6 libxrandr2 fontconfig-config; do
    [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends lacks $library: $depends"
done

# Files, with their modes.
dpkg-deb -c "$deb" | awk '{ print $1, $6 }' >"$work/files"
for entry in \
    "-rwxr-xr-x ./usr/bin/VelorixEditor" \
    "-rwxr-xr-x ./usr/bin/velorix-cli" \
    "-rwxr-xr-x ./usr/bin/velorix-editor-demo" \
    "-rwxr-xr-x ./usr/bin/velorix-virtual-unit" \
    "-rw-r--r-- ./usr/lib/udev/rules.d/70-velorix.rules" \
    "-rw-r--r-- ./usr/share/applications/org.velorix_editor.VelorixEditor.desktop" \
    "-rw-r--r-- ./usr/share/applications/org.velorix_editor.VelorixEditor.Demo.desktop" \
    "-rw-r--r-- ./usr/share/metainfo/org.velorix_editor.VelorixEditor.metainfo.xml" \
    "-rw-r--r-- ./usr/share/mime/packages/velorix-editor.xml" \
    "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/velorix-editor.svg" \
    "-rw-r--r-- ./usr/share/bash-completion/completions/velorix-cli" \
    "-rw-r--r-- ./usr/share/doc/velorix-editor/copyright" \
    "-rw-r--r-- ./usr/share/doc/velorix-editor/changelog.gz"; do
    grep -qxF -- "$entry" "$work/files" || fail "missing: $entry"
done
grep -q ' \./usr/lib/.*velorix/libvelorix-virtual-hid\.so$' "$work/files" || fail "missing: the virtual unit's stand-in"
grep -v ' \./usr/' "$work/files" | grep -v ' \./$' && fail "files outside /usr"

# Maintainer scripts: the rule is reloaded after installing and removing.
mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
    [ -x "$work/control/$script" ] || fail "no executable $script"
    grep -q "udevadm control --reload-rules" "$work/control/$script" || fail "$script does not reload the udev rules"
    sh -n "$work/control/$script" || fail "$script is not valid sh"
done

# The unpacked programs run, and the launcher finds the stand-in.
dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"
expect_equal "velorix-cli --version" "$("$bin/velorix-cli" --version)" "velorix-cli $version"
library="$(sed -n 's|^LD_PRELOAD="\$here/\([^$]*\)\${LD_PRELOAD.*|\1|p' "$bin/velorix-editor-demo")"
[ -n "$library" ] && [ -f "$bin/$library" ] || fail "velorix-editor-demo preloads '$library', not in the package"
sh -n "$bin/velorix-editor-demo" || fail "velorix-editor-demo is not valid sh"

# Completion: commands, a command's options, parameter names.
completions() { # words... -> the completions of the last word, one a line
    PATH="$bin:$PATH" bash -c '
        [ -f /usr/share/bash-completion/bash_completion ] && source /usr/share/bash-completion/bash_completion
        source "$0"
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _velorix_cli
        printf "%s\n" "${COMPREPLY[@]}"' \
        "$work/root/usr/share/bash-completion/completions/velorix-cli" "$@"
}
expect_equal "completion of 'se'" "$(completions velorix-cli se | sort | tr '\n' ' ')" "select set "
expect_equal "completion of 'batch --k'" "$(completions velorix-cli batch --k)" "--keep-going"
expect_equal "completion of 'diff 3 --c'" "$(completions velorix-cli diff 3 --c)" "--current"
expect_equal "completion of 'library --dir /tmp a'" "$(completions velorix-cli library --dir /tmp a)" "add"
names="$(completions velorix-cli set Am)"
grep -qxF "Amp: Gain" <<<"$names" || fail "'set Am' does not complete to 'Amp: Gain'"

# What a distribution checks. lintian prints one line per finding; errors
# and warnings (E: and W:) must not be there.
if lintian --fail-on none --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>"$work/lintian.err"; then
    grep -E '^[EW]: ' "$work/lintian.txt" && fail "lintian reports errors or warnings"
else
    cat "$work/lintian.err" >&2
    fail "lintian did not run"
fi
share="$work/root/usr/share"
# validate-tree also finds the desktop entry the metainfo launches.
for check in validate validate-tree; do
    target="$share/metainfo/org.velorix_editor.VelorixEditor.metainfo.xml"
    [ "$check" = validate-tree ] && target="$work/root"
    appstreamcli "$check" --no-net "$target" >"$work/appstream.txt" 2>&1 ||
        { cat "$work/appstream.txt" >&2; fail "appstreamcli $check does not accept the metainfo"; }
done
for entry in "$share"/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
done
metainfo="$share/metainfo/org.velorix_editor.VelorixEditor.metainfo.xml"
grep -qF '<launchable type="desktop-id">org.velorix_editor.VelorixEditor.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
for identity in v04D8p003F v04D8p003C; do
    grep -qF "<modalias>usb:$identity" "$metainfo" || fail "the metainfo does not provide the modalias usb:$identity"
done
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
expect_equal "the changelog's latest version" "$(zcat "$share/doc/velorix-editor/changelog.gz" | sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p')" "$version"
expect_equal "the demo entry's name" "$(sed -n 's/^Name=//p' "$share/applications/org.velorix_editor.VelorixEditor.Demo.desktop")" \
    "Velorix Editor (demo)"

# The MIME types: a well-formed shared-mime-info file whose types are those
# the desktop entry opens, each with a comment and its extension's glob,
# which the MIME database takes in; the entry hands the editor its files.
mime="$share/mime/packages/velorix-editor.xml"
if command -v xmllint >/dev/null; then
    xmllint --noout "$mime" || fail "the MIME types are not well-formed XML"
else
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$mime" ||
        fail "the MIME types are not well-formed XML"
fi
mime_types="$(python3 - "$mime" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree
ns = "{http://www.freedesktop.org/standards/shared-mime-info}"
for kind in tree.parse(sys.argv[1]).getroot().findall(ns + "mime-type"):
    globs = [glob.get("pattern") for glob in kind.findall(ns + "glob")]
    comment = kind.findtext(ns + "comment") or ""
    print(kind.get("type"), ",".join(globs), "commented" if comment.strip() else "uncommented")
PYTHON
)"
expect_equal "the MIME types" "$mime_types" "application/x-velorix-preset *.pre commented
application/x-velorix-cabinet *.cab commented
application/x-velorix-backup *.vbu commented"
editor_entry="$share/applications/org.velorix_editor.VelorixEditor.desktop"
expect_equal "the desktop entry's MimeType" "$(sed -n 's/^MimeType=//p' "$editor_entry" | tr ';' '\n' | sed '/^$/d' | sort)" \
    "$(cut -d' ' -f1 <<<"$mime_types" | sort)"
expect_equal "the desktop entry's Exec" "$(sed -n 's/^Exec=//p' "$editor_entry")" "VelorixEditor %F"
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$mime" "$work/mime/packages/"
    # The folder is one it searches, so it says only what is wrong.
    XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work" update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "update-mime-database refuses the MIME types"; }
    grep -q . "$work/mime.log" && { cat "$work/mime.log" >&2; fail "update-mime-database warns about the MIME types"; }
    for pair in "x-velorix-preset:\*.pre" "x-velorix-cabinet:\*.cab" "x-velorix-backup:\*.vbu"; do
        grep -q ":application/${pair}$" "$work/mime/globs2" || fail "the MIME database has no glob application/$pair"
    done
fi

# The Windows installer associates the same extensions with the editor's
# open command and its uninstaller removes them.
nsi="$(dirname "${BASH_SOURCE[0]}")/../../Tools/Windows/installer.nsi"
open_command='"$INSTDIR\VelorixEditor.exe" "%1"'
grep -F '\shell\open\command" ""' "$nsi" | grep -qF "'$open_command'" ||
    fail "the installer's open command does not hand the file to VelorixEditor.exe"
for association in '".pre" "VelorixEditor.Preset"' '".cab" "VelorixEditor.Cabinet"' '".vbu" "VelorixEditor.Backup"'; do
    grep -qF "!insertmacro Associate $association" "$nsi" || fail "the installer does not associate $association"
    grep -qF "!insertmacro Unassociate $association" "$nsi" || fail "the uninstaller leaves the association $association"
done
uninstall_section="$(sed -n '/^Section "Uninstall"/,/^SectionEnd/p' "$nsi")"
grep -q "Unassociate" <<<"$uninstall_section" || fail "the associations are not removed in the uninstaller"
grep -qF 'DeleteRegKey HKLM "${CLASSES}\${PROGID}"' <<<"$(sed -n '/^!macro Unassociate/,/^!macroend/p' "$nsi")" ||
    fail "the uninstaller leaves the ProgIds"

# A manual page for every program, and velorix-cli's names every command
# and option that its help lists.
for program in "$bin"/*; do
    page="$share/man/man1/$(basename "$program").1.gz"
    [ -f "$page" ] || fail "no manual page for $(basename "$program")"
done
cli_page="$(MANWIDTH=200 man -l "$share/man/man1/velorix-cli.1.gz" 2>/dev/null | col -b)"
help_words="$("$bin/velorix-cli" --help | awk '/^  [a-z]/ { print $1 }'
              "$bin/velorix-cli" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)"
[ "$(wc -l <<<"$help_words")" -gt 10 ] || fail "velorix-cli --help lists no commands: $help_words"
while read -r word; do
    grep -qE -- "(^|[^a-z-])$word([^a-z-]|\$)" <<<"$cli_page" || fail "velorix-cli's manual page does not name '$word'"
done <<<"$help_words"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; package kept in $work" >&2
    exit 1
fi
echo "OK: $deb ($(du -k "$deb" | cut -f1) KiB)"
echo "Depends: $depends"
rm -rf "$work/root"
