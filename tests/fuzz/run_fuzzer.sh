#!/usr/bin/env bash
# Runs the profile fuzzer on a copy of the seeds and kept findings made outside the repository
# (libFuzzer adds the inputs it generates to that folder); what it finds goes to FINDINGS, and the
# run fails when there is anything. The file under test lives in a memory file system when there
# is one: the layer syncs every write to disk.
# Usage: run_fuzzer.sh FUZZER FINDINGS SECONDS [more libFuzzer options]
set -euo pipefail
fuzzer=$1 findings=$2 seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
scratch=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d -p "$scratch" profile_fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/tmp" "$findings"
shopt -s nullglob
cp "$here"/corpus/* "$here"/regressions/* "$work/corpus/"

status=0
TMPDIR=$work/tmp "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$@" "$work/corpus" || status=$?
found=("$findings"/*)
if [ ${#found[@]} -gt 0 ]; then
    echo "profile_fuzzer found ${#found[@]} input(s) breaking a promise or crashing: ${found[*]}" >&2
    exit 1
fi
exit "$status"
