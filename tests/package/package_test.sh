#!/usr/bin/env bash
# The desktop package, as a player's system gets it: CPack builds the .deb from the build at
# hand (the game and its icons, nothing else is rebuilt), then
#   - dpkg-deb --contents lists the game, its data, menu entry, icons and metainfo where the
#     system looks for them, and its dependencies were computed (dpkg-shlibdeps);
#   - desktop-file-validate and appstreamcli accept the entry and the metainfo;
#   - the game unpacked into a folder of its own (dpkg-deb -x) runs headless and reads its data
#     from that folder, with no CARNIVAL_DATA to point it there.
#   bash tests/package/package_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=${1:?usage: package_test.sh BUILD_DIR APP_ID}
id=${2:?usage: package_test.sh BUILD_DIR APP_ID}
work=$(mktemp -d /tmp/carnival-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh installs it)"
done

cmake --build "$build" --target carnival carnival_icons >/dev/null
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$work"/out/carnival-escape_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no carnival-escape_*.deb in $work/out"

dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's#^\./#/#' >"$work/contents"
for path in /usr/games/carnival-escape /usr/share/carnival-escape/fonts/DejaVuSans.ttf \
  "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml" \
  "/usr/share/icons/hicolor/48x48/apps/$id.png" "/usr/share/icons/hicolor/256x256/apps/$id.png" \
  "/usr/share/icons/hicolor/512x512/apps/$id.png" /usr/share/doc/carnival-escape/copyright; do
  grep -qx "$path" "$work/contents" || fail "the package has no $path; it holds:
$(cat "$work/contents")"
done
# Nothing outside /usr, and no build tree.
if grep -v '^/usr\(/\|$\)' "$work/contents" | grep -qv '^/$'; then
  fail "files outside /usr: $(grep -v '^/usr' "$work/contents" | grep -v '^/$' | tr '\n' ' ')"
fi
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2 libsqlite3 libcurl; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" ||
  fail "desktop-file-validate refused the menu entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli refused the metainfo"
# Every icon is a PNG of its folder's size.
for dir in "$root"/usr/share/icons/hicolor/*x*; do
  size=${dir##*/}
  png="$dir/apps/$id.png"
  read -r w h < <(od -An -j16 -N8 -tu1 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "${w}x${h}" = "$size" ] || fail "$png is ${w}x${h}, not $size"
done

# The unpacked game, started from its own folder with a home of its own (its store goes there).
out="$work/run.log"
(cd "$work" && env -u CARNIVAL_DATA -u DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
  XDG_CACHE_HOME="$work/home/cache" "$root/usr/games/carnival-escape" --headless --frames 60 \
  >"$out" 2>&1) || { cat "$out" >&2; fail "the unpacked game did not run"; }
grep -qx "\[log\] Data: $root/usr/share/carnival-escape" "$out" ||
  fail "the unpacked game did not read its data from $root/usr/share/carnival-escape:
$(grep 'Data:' "$out" || cat "$out")"
# With a display, the window too: the renderer reads the font from the package's data folder (a
# font it cannot find is a failed start).
if [ -n "${DISPLAY:-}" ]; then
  (cd "$work" && env -u CARNIVAL_DATA HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    XDG_CACHE_HOME="$work/home/cache" "$root/usr/games/carnival-escape" --frames 30 --mute \
    >"$out" 2>&1) || { cat "$out" >&2; fail "the unpacked game did not start in a window"; }
fi
echo "PASS: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB): places, entry, metainfo, run"
