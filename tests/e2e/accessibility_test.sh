#!/usr/bin/env bash
# The program as a screen reader meets it, on a real accessibility bus (at-spi2-core) in a session
# bus of the test's own: atspi_client.py reads names and roles, chooses, ticks and presses through
# AT-SPI alone, and checks QBAR.INI, the announcements and a quick Exit.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}"

export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log" QUILLBAR_FAKE_VB_MS=1000
seed_profile "Option2=$FAKE_VB" "Count=2" 'MAK1=C:\WORK\TOOL.MAK' 'MAK2=C:\WORK\B.MAK'
printf '%s\r\n' "[Visual Basic]" 'vbpath=C:\VB' >"$profile_dir/VB.INI"
export FAKE_VB QUILLBAR
# The system's own Python: the bindings come from Debian's python3-gi and gir1.2-atspi-2.0.
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_client.py"
