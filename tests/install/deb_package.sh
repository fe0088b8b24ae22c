#!/usr/bin/env bash
# cpack -G DEB into a scratch folder: one package of the project's version
# holding the installed tree, its runtime dependencies found by
# dpkg-shlibdeps (Allegro and libpng are named nowhere by hand), and no
# MIME or icon caches of its own (the system's triggers make those); and
# lintian finds no error in it (lintian is installed first if missing, as
# scripts/setup.sh does).
# Usage: deb_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack failed"
}
debs=("$work"/grimlot-editor_"$version"_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no grimlot-editor_${version}_*.deb: $(ls "$work")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for library in liballegro4.4 libpng16-16 libstdc++6 libc6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/grimlot-editor ./usr/bin/grimlot-map ./usr/share/man/man1/grimlot-editor.1.gz \
  ./usr/share/man/man1/grimlot-map.1.gz ./usr/share/applications/grimlot-editor.desktop \
  ./usr/share/mime/packages/grimlot-map.xml ./usr/share/thumbnailers/grimlot-map.thumbnailer \
  ./usr/share/bash-completion/completions/grimlot-map ./usr/share/icons/hicolor/48x48/apps/grimlot-editor.png \
  ./usr/share/doc/grimlot-editor/examples/demo/DEMO1.MAP ./usr/share/doc/grimlot-editor/copyright \
  ./usr/share/doc/grimlot-editor/changelog.Debian.gz; do
  grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
done
! grep -q -e '^./usr/share/mime/mime.cache$' -e 'icon-theme.cache$' <<<"$contents" ||
  fail "the package carries a cache the system makes"
if ! command -v lintian >/dev/null; then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq lintian >/dev/null
fi
# lintian's exit status is 1 for an error (and not for a warning or a note).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log"
  fail "lintian finds errors in the package"
}
! grep '^E:' "$work/lintian.log" || fail "lintian finds errors in the package"
echo "package: $(basename "$deb"), Depends: $depends; lintian: $(grep -c '^[WI]:' "$work/lintian.log") warnings and notes"
