#!/bin/bash
# fake_wine: a stand-in for Wine's launcher "wine" that tests put first in PATH.
#
# It logs its arguments as fake_vb does (one JSON array a line in QUILLBAR_FAKE_VB_LOG), then
# does what Wine's launcher and loader do: hands over with exec to the loader beside it ("wine64",
# a copy of fake_vb), whose process shows the Windows command line as its own, the Windows program
# first. fake_vb's QUILLBAR_FAKE_VB_MS and QUILLBAR_FAKE_VB_OPEN_MS say how long it stays.
set -u
json_string() {
    local text=${1//\\/\\\\}
    printf '"%s"' "${text//\"/\\\"}"
}
line=
for argument in "$@"; do
    line+=${line:+,}$(json_string "$argument")
done
if [ -n "${QUILLBAR_FAKE_VB_LOG:-}" ]; then
    printf '[%s]\n' "$line" >>"$QUILLBAR_FAKE_VB_LOG" || exit 2
fi
# The loader logs nothing more: this run is logged once.
export QUILLBAR_FAKE_VB_LOG=
exec -a "${1:-}" "${BASH_SOURCE[0]%/*}/wine64" "${@:2}"
