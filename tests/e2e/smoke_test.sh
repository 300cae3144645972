#!/usr/bin/env bash
# The real program starts, maps its main window and ends with status 0 when the window is closed.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

start_quillbar
main=$(window_named "Visual Basic Quillbar")
"$X11_CLOSE" "$main"
expect_exit_status 0
echo "PASS: smoke"
