#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and packs it with cpack into a temporary folder, then
# checks what a desktop system and Debian expect of both. Touches nothing outside those folders.
# Needs: BUILD_DIR, VERSION; desktop-file-validate, appstreamcli, pngcheck, man, dpkg-deb,
# dpkg-shlibdeps.
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

icon_sizes=(32 64 128 256)
expected=(
    usr/bin/quillbar
    usr/share/applications/quillbar.desktop
    usr/share/man/man1/quillbar.1.gz
    usr/share/metainfo/quillbar.metainfo.xml
)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quillbar.png")
done
expected_list=$(printf '%s\n' "${expected[@]}" | sort)

DESTDIR=$stage cmake --install "$BUILD_DIR" --prefix /usr >"$work/install.log" \
    || { cat "$work/install.log" >&2; fail "cmake --install"; exit 1; }

# Exactly these files: nothing missing, and no test program or tool installed by mistake.
installed_list=$(cd "$stage" && find . -type f -printf '%P\n' | sort)
[ "$installed_list" = "$expected_list" ] \
    || fail "installed files differ from the expected ones:"$'\n'"$(diff <(echo "$expected_list") <(echo "$installed_list"))"

[ -x "$stage/usr/bin/quillbar" ] || fail "usr/bin/quillbar is not executable"

desktop=$stage/usr/share/applications/quillbar.desktop
if [ -f "$desktop" ]; then
    # Hints count too: desktop-file-validate prints them but exits 0.
    out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
    for line in Type=Application Exec=quillbar Icon=quillbar Terminal=false Categories=Development\;; do
        grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
    done
fi

metainfo=$stage/usr/share/metainfo/quillbar.metainfo.xml
if [ -f "$metainfo" ]; then
    # Offline, as a package build is; warnings count, only infos and pedantic hints may remain.
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) && ! grep -qE '^[[:space:]]*[EW]:' <<<"$out" \
        || fail "appstreamcli validate: $out"
    # This validator lets a missing content rating pass, but software centres flag such a program.
    for tag in '<launchable type="desktop-id">quillbar.desktop</launchable>' '<content_rating type="oars-'; do
        grep -qF "$tag" "$metainfo" || fail "the metainfo lacks $tag"
    done
fi

for size in "${icon_sizes[@]}"; do
    png=$stage/usr/share/icons/hicolor/${size}x${size}/apps/quillbar.png
    [ -f "$png" ] || continue
    # pngcheck reads every chunk and its checksum; -q prints nothing for a sound file.
    pngcheck -q "$png" >/dev/null || fail "$png is not a valid PNG: $(pngcheck "$png" 2>&1)"
    info=$(pngcheck "$png" 2>&1 || true)
    [[ $info == *"(${size}x${size},"* ]] || fail "$png is not ${size}x${size}: $info"
done

man_page=$stage/usr/share/man/man1/quillbar.1.gz
if [ -f "$man_page" ]; then
    # gzip -9n: no file name, no time stamp (bytes 4-7 zero), maximum compression (extra flags 2).
    header=$(head -c 10 "$man_page" | od -An -tx1 | tr -d ' \n')
    [ "$header" = 1f8b0800000000000203 ] || fail "man page is not compressed with gzip -9n (header $header)"
    gzip -t "$man_page" || fail "man page is not a sound gzip file"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page warnings: $warnings"
    # Into a pipe man prints plain text.
    text=$(MANWIDTH=80 man -l "$man_page" 2>/dev/null)
    for word in QBAR.INI VB.INI XDG_CONFIG_HOME --version --compile --list "EXIT STATUS"; do
        [[ $text == *"$word"* ]] || fail "man page does not mention $word"
    done
fi

# The package, made the way `make package` makes it but into our own folder.
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack"; exit 1; }
deb=$work/package/quillbar_${VERSION}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    fail "no package $(basename "$deb"); cpack made: $(ls "$work/package")"
else
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libqt6widgets6 libxcb1 fonts-liberation; do
        [[ ", $depends," =~ ,\ $package[\ ,] ]] || fail "Depends lacks $package: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Suggests)" = wine ] || fail "Suggests is \"$(dpkg-deb -f "$deb" Suggests)\", not wine"
    [ "$(dpkg-deb -f "$deb" Section)" = devel ] || fail "Section is not devel"
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
    packed_list=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
    [ "$packed_list" = "$expected_list" ] \
        || fail "package files differ from the expected ones:"$'\n'"$(diff <(echo "$expected_list") <(echo "$packed_list"))"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "install layout, desktop entry, metainfo, icons, man page and package are sound"
