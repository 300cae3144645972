#!/usr/bin/env bash
# Configure hides the main window and shows "Configuration"; the options, the location row and a
# path typed there reach QBAR.INI with OK, which shows the main window again.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

start_quillbar
main=$(window_named "Visual Basic Quillbar")
click_centre "$main" 150 870 1050 915 # PicBtn1, "Configure"

dialog=$(window_named "Configuration")
wait_until "the main window is hidden" is_hidden "$main"

click_twips "$dialog" $(( 1860 + 120 )) $(( 420 + 285 / 2 )) # Check3D2, "Minimize On Load": its box
click_centre "$dialog" 120 2250 375 345                       # Check3D6, location row "Option 2"
click_centre "$dialog" 630 2280 4215 315                      # Text3
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 '  /opt/vb/bin/vb  '
click_centre "$dialog" 4380 3480 1695 735 # PicBtn2, " OK"

wait_until "the main window is shown again" is_visible "$main"
is_hidden "$dialog" || fail "\"Configuration\" still shown after OK"
[ -f "$profile_dir/QBAR.INI" ] || fail "OK wrote no QBAR.INI"
for line in "[Settings]" "Minimize=1" "EXELevel=2" "Option2=/opt/vb/bin/vb"; do
    profile_has "$line" || fail "QBAR.INI lacks \"$line\"; it holds:"$'\n'"$(cat "$profile_dir/QBAR.INI")"
done

"$X11_CLOSE" "$main"
expect_exit_status 0
echo "PASS: config"
