#!/bin/sh
# The Debian package as a player gets it: packed by CPack from the build
# (what `cmake --build BUILD --target package` makes, without building again),
# unpacked into a scratch root, its program played headless for one hole on
# its own data, its runtime dependencies checked against the libraries the
# program links, and its menu entry and metainfo validated.
#
#   package_test.sh CPACKCONFIG PROGRAM     (exit 77: a Debian tool is missing)
set -u
config=$1 program=$2

for tool in dpkg-deb dpkg-shlibdeps file readelf ldd appstreamcli desktop-file-validate; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "package_test: skipped, $tool is missing"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
say() { echo "package_test: $*"; }
fail() {
    say "FAILED: $*"
    exit 1
}

cpack -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
set -- "$work"/out/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    cat "$work/cpack.log"
    fail "cpack made no single .deb"
fi
deb=$1
say "packed $(basename "$deb")"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
for path in bin/$program share/brambleton-golf/help.txt share/applications/brambleton-golf.desktop \
        share/metainfo/org.brambleton.golf.metainfo.xml share/doc/brambleton-golf/README.md \
        share/icons/hicolor/256x256/apps/brambleton-golf.png; do
    [ -f "$root/usr/$path" ] || fail "the package has no /usr/$path"
done
[ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
say "unpacked into a scratch root: the program, its data, the menu entry, the metainfo, the README, the icon"

# Every library the program links comes from a package the .deb depends on.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package names no dependencies"
ldd "$root/usr/bin/$program" >"$work/ldd" || fail "ldd"
for soname in $(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(sed -n "s|^[[:space:]]*$soname => \([^ ]*\) .*|\1|p" "$work/ldd")
    # /lib is /usr/lib on a merged /usr: dpkg knows one of the two.
    owner=$(dpkg -S "$path" "/usr$path" "${path#/usr}" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no installed package holds $soname ($path)"
    echo ", $depends," | grep -q "[, ]${owner}[ ,(]" || fail "$soname is in $owner, which Depends ($depends) does not name"
done
say "Depends: $depends"

# The installed program finds its data beside itself (../share/brambleton-golf).
status=0
"$root/usr/bin/$program" --headless --autoplay --holes 1 --prefs "$work/prefs" >"$work/play.log" 2>&1 || status=$?
cat "$work/play.log"
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
grep -Eq "^total 1 holes +par [0-9]+ +strokes [0-9]+" "$work/play.log" || fail "no card for the hole"
say "the installed program played one hole"

entry=$root/usr/share/applications/brambleton-golf.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx "Exec=/usr/bin/$program" "$entry" || fail "the menu entry does not start /usr/bin/$program: $(grep Exec= "$entry")"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.brambleton.golf.metainfo.xml" ||
    fail "appstreamcli validate"
say "the menu entry and the metainfo validate"
say "passed"
