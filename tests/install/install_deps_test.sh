#!/usr/bin/env bash
# The package step against stand-ins for dpkg-query, apt-get and sudo: nothing is installed for real.
# It must not call apt when nothing is missing, must install only what is missing, must wait for a
# lock another program holds and give up after APT_LOCK_WAIT with one line, and must pass any other
# apt error on at once.
# Needs: INSTALL_DEPS (the script under test).
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

bin=$work/bin
mkdir "$bin"
# Installed unless named in FAKE_MISSING.
cat >"$bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
package=${!#}
[[ " $FAKE_MISSING " == *" $package "* ]] && exit 1
printf 'install ok installed'
FAKE
# FAKE_APT: "free"; "locked N" (the first N calls find a lock held); "broken" (another error).
cat >"$bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$APT_LOG"
calls=$(wc -l <"$APT_LOG")
case "$FAKE_APT" in
    locked\ *) [ "$calls" -le "${FAKE_APT#locked }" ] || exit 0
               echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
               exit 100 ;;
    broken) echo "E: Unable to locate package $FAKE_MISSING" >&2; exit 100 ;;
esac
FAKE
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$bin/sudo"
chmod +x "$bin"/*

# name | missing packages | apt's behaviour | lock wait (s) | exit status | apt calls | stderr has
cases=(
    "nothing missing||free|120|0|0|"
    "one missing|xvfb|free|120|0|2|"
    "lock freed while waiting|xvfb|locked 2|30|0|4|"
    "lock held past the wait|xvfb|locked 1000|3|1|*|held apt's lock for 3 s"
    "another apt error|xvfb|broken|120|1|1|Unable to locate package xvfb"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name missing apt wait status calls message <<<"$row"
    : >"$work/apt.log"
    start=$SECONDS
    actual_status=0
    PATH="$bin:$PATH" APT_LOG=$work/apt.log FAKE_MISSING=$missing FAKE_APT=$apt APT_LOCK_WAIT=$wait \
        "$INSTALL_DEPS" >"$work/out" 2>"$work/err" || actual_status=$?
    took=$((SECONDS - start))
    actual_calls=$(wc -l <"$work/apt.log")
    [ "$actual_status" -eq "$status" ] || fail "$name: exit status $actual_status, expected $status ($(cat "$work/err"))"
    [ "$calls" = "*" ] || [ "$actual_calls" -eq "$calls" ] \
        || fail "$name: $actual_calls apt calls, expected $calls: $(cat "$work/apt.log")"
    if [ -z "$missing" ]; then
        [ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "$name: not silent: $(cat "$work/out" "$work/err")"
    else
        grep -q -- "--no-install-recommends $missing\$" "$work/apt.log" || [ "$status" -ne 0 ] \
            || fail "$name: did not install just $missing: $(cat "$work/apt.log")"
    fi
    if [ -n "$message" ]; then
        grep -qF -- "$message" "$work/err" || fail "$name: stderr lacks \"$message\": $(cat "$work/err")"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: more than one line on stderr: $(cat "$work/err")"
    fi
    [ "$took" -le $((wait + 5)) ] || fail "$name: took $took s with a lock wait of $wait s"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "the package step installs only what is missing and waits for apt's lock"
