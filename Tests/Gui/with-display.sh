#!/usr/bin/env bash
# Runs a command with an X display: the current one when it answers,
# otherwise a private Xvfb for the command's lifetime.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/../../Tools/xvfb.sh"
start_xvfb 1920x1080
trap stop_xvfb EXIT
status=0
"$@" || status=$?
exit "$status"
