#!/usr/bin/env bash
# Where Qt draws with two screen pixels to its own (QT_SCALE_FACTOR=2), under openbox: the window
# manager's frame, which it states in screen pixels, is taken in Qt's, so the main window and the
# configuration dialog (placed by the manager's answer, at once) are centred by their frames.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=window_manager.sh
source "$(dirname "$0")/window_manager.sh"

export QT_SCALE_FACTOR=2
# Qt's frame in its own pixels is the manager's halved and rounded: a pixel either way.
export CENTRING_SLACK=2
start_window_manager
start_quillbar
main=$(window_named "Visual Basic Quillbar")
wait_until "the main window is managed" is_managed "$main"
expect_centred_frame "Visual Basic Quillbar" "$main"
watch_frame_moves
click_centre "$main" 300 1740 2100 1830 # PicBtn1, "Configure", at twice the size
dialog=$(window_named "Configuration")
expect_placed_at_once "Configuration" "$dialog"
expect_centred_frame "Configuration" "$dialog"
"$X11_CLOSE" "$dialog"
wait_until "the main window is shown again" is_visible "$main"
"$X11_CLOSE" "$main"
expect_exit_status 0
echo "PASS: scaled desktop"
