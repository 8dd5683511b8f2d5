#!/bin/sh
# Builds the Debian package from a release build with the dialog and checks it: its name and
# contents, lintian (no errors), the desktop entry and the AppStream metainfo; then installs it,
# runs what it installed (vevoda-map, the man pages, the bash completion) and removes it.
# Usage: scripts/package-check.sh  (as root, or with sudo: it installs and removes the package)
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/deps.sh cmake ninja-build g++ qt6-base-dev dpkg-dev file lintian desktop-file-utils \
  appstream bash-completion librsvg2-bin man-db
if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi

fail() {
  echo "package-check: $*" >&2
  exit 1
}

build=build/package
launcher=
command -v ccache >/dev/null && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEVODA_BUILD_UI=ON \
  -DVEVODA_BUILD_TESTS=OFF $launcher >/dev/null
cmake --build $build -j "$(nproc)" >/dev/null
rm -f $build/*.deb
(cd $build && cpack -G DEB >/dev/null)

arch=$(dpkg --print-architecture)
set -- $build/vevoda_*_"$arch".deb
[ $# = 1 ] && [ -f "$1" ] || fail "expected one vevoda_<version>_$arch.deb in $build"
deb=$root/$1
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "vevoda_${version}_$arch.deb" ] || fail "package name $(basename "$deb")"
upstream=${version%-*}
echo "== $(basename "$deb")"

work=$(mktemp -d)
installed=
cleanup() {
  if [ -n "$installed" ]; then $SUDO dpkg -r vevoda >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Contents: only what the install rules name, nothing made for or by the build itself.
dpkg-deb -x "$deb" "$work/pkg"
(cd "$work/pkg" && find . -type f | sed 's|^\./||' | sort) >"$work/files"
cat >"$work/expected" <<EOF
usr/bin/vevoda
usr/bin/vevoda-map
usr/share/applications/org.vevoda.vevoda.desktop
usr/share/bash-completion/completions/vevoda-map
usr/share/doc/vevoda/README.md
usr/share/doc/vevoda/changelog.Debian.gz
usr/share/doc/vevoda/copyright
usr/share/doc/vevoda/examples/README.md
usr/share/doc/vevoda/examples/alice-pub.gpg
usr/share/icons/hicolor/128x128/apps/org.vevoda.vevoda.png
usr/share/icons/hicolor/16x16/apps/org.vevoda.vevoda.png
usr/share/icons/hicolor/256x256/apps/org.vevoda.vevoda.png
usr/share/icons/hicolor/32x32/apps/org.vevoda.vevoda.png
usr/share/icons/hicolor/48x48/apps/org.vevoda.vevoda.png
usr/share/icons/hicolor/64x64/apps/org.vevoda.vevoda.png
usr/share/icons/hicolor/scalable/apps/org.vevoda.vevoda.svg
usr/share/man/man1/vevoda-map.1.gz
usr/share/man/man1/vevoda.1.gz
usr/share/metainfo/org.vevoda.vevoda.metainfo.xml
EOF
LC_ALL=C sort -o "$work/expected" "$work/expected"
LC_ALL=C sort -o "$work/files" "$work/files"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than expected"
if grep -rlF "$root/$build" "$work/pkg"; then fail "files above name the build folder"; fi
for side in 16 32 48 64 128 256; do
  file "$work/pkg/usr/share/icons/hicolor/${side}x$side/apps/org.vevoda.vevoda.png" |
    grep -q "PNG image data, $side x $side," || fail "the ${side}x$side icon has another size"
done

echo "== lintian"
lintian_status=0
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian" || true
[ $lintian_status = 0 ] || fail "lintian reports errors"
echo "== desktop-file-validate, appstreamcli validate"
desktop-file-validate "$work/pkg/usr/share/applications/org.vevoda.vevoda.desktop"
appstreamcli validate --no-net "$work/pkg/usr/share/metainfo/org.vevoda.vevoda.metainfo.xml"

echo "== install"
installed=yes
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
[ "$(dpkg-query -W -f='${Version}' vevoda)" = "$version" ] || fail "vevoda $version not installed"
if ldd /usr/bin/vevoda /usr/bin/vevoda-map | grep 'not found'; then
  fail "the package's dependencies miss a library"
fi

[ "$(/usr/bin/vevoda-map --version)" = "vevoda-map $upstream" ] || fail "vevoda-map --version"
sample=/usr/share/doc/vevoda/examples/alice-pub.gpg
/usr/bin/vevoda-map --tags 13 $sample >"$work/installed.map" || fail "mapping the installed sample"
$build/src/cli/vevoda-map --tags 13 $sample >"$work/built.map"
cmp -s "$work/installed.map" "$work/built.map" || fail "the installed vevoda-map maps otherwise"
grep -q 'Alice Example <alice@example.org>' "$work/installed.map" || fail "no user ID in the map"

for page in vevoda-map vevoda; do
  MANWIDTH=80 man --warnings -l "/usr/share/man/man1/$page.1.gz" >"$work/$page.txt" \
    2>"$work/$page.err" || fail "man -l $page"
  [ ! -s "$work/$page.err" ] || { cat "$work/$page.err"; fail "man -l $page warns"; }
  grep -q '^EXIT STATUS' "$work/$page.txt" || fail "$page(1) has no EXIT STATUS"
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man $page finds no page"
done

# The completion as bash-completion loads it on demand, then asked for `vevoda-map --type <TAB>`.
answer=$(bash -c '. /usr/share/bash-completion/bash_completion
  __load_completion vevoda-map || exit 1
  complete -p vevoda-map | grep -q -- "-F _vevoda_map" || exit 1
  COMP_WORDS=(vevoda-map --type ""); COMP_CWORD=2; COMP_LINE="vevoda-map --type "
  COMP_POINT=${#COMP_LINE}; _vevoda_map; echo "${COMPREPLY[*]}"')
[ "$answer" = "dynamic binary armor hex" ] || fail "completion of --type gave '$answer'"

grep -q '^application/pgp-keys=.*org\.vevoda\.vevoda\.desktop' \
  /usr/share/applications/mimeinfo.cache || fail "the desktop entry is not offered for keys"

echo "== remove"
$SUDO dpkg -r vevoda >/dev/null
installed=
[ ! -e /usr/bin/vevoda-map ] || fail "vevoda-map is still installed"
echo "package-check: $(basename "$deb") passed"
