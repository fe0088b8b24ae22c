#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR, checked as a desktop would use it:
# every file in its place, the desktop entry accepted by
# desktop-file-validate, the MIME package read by update-mime-database and
# DEMO1.MAP known by xdg-mime (and a linker map not), the editor's entry
# as the map type's default application, the thumbnailer's Exec
# line run as a file manager runs it, the bash completion's answers, the
# manual pages formatted by man without a warning, and --version of both
# installed programs equal to the project's version.
# Usage: install_tree.sh BUILD_DIR VERSION
set -euo pipefail
build=$(realpath "$1")
version=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" || {
  cat "$work/install.log"
  exit 1
}
share=$root/usr/share

# Every file in its place.
expected=(
  usr/bin/grimlot-editor
  usr/bin/grimlot-map
  usr/share/man/man1/grimlot-editor.1.gz
  usr/share/man/man1/grimlot-map.1.gz
  usr/share/applications/grimlot-editor.desktop
  usr/share/mime/packages/grimlot-map.xml
  usr/share/thumbnailers/grimlot-map.thumbnailer
  usr/share/bash-completion/completions/grimlot-map
  usr/share/icons/hicolor/48x48/apps/grimlot-editor.png
  usr/share/icons/hicolor/96x96/apps/grimlot-editor.png
  usr/share/icons/hicolor/48x48/mimetypes/application-x-grimlot-map.png
  usr/share/icons/hicolor/96x96/mimetypes/application-x-grimlot-map.png
  usr/share/doc/grimlot-editor/README.md
  usr/share/doc/grimlot-editor/copyright
  usr/share/doc/grimlot-editor/changelog.Debian.gz
)
for f in grimlot.dat grimlots.kff kvblox1.tra KVBLOX1.PCX DEFAULTB.PCX kvfonts1.pcx DEMO1.MAP DEMO2.MAP; do
  expected+=("usr/share/doc/grimlot-editor/examples/demo/$f")
done
for f in "${expected[@]}"; do
  [[ -f $root/$f && -s $root/$f ]] || fail "$f is not installed"
done
for f in usr/bin/grimlot-editor usr/bin/grimlot-map; do
  [[ -x $root/$f ]] || fail "$f is not executable"
done
# Nothing else: no test, benchmark or build-time generator.
extra=$(cd "$root" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[[ -z $extra ]] || fail "installed but not expected: $extra"

# The icons are PNG images of their size.
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24])) if d[:8]==b"\x89PNG\r\n\x1a\n" else print("not a PNG")' "$1"; }
for size in 48 96; do
  [[ $(png_size "$share/icons/hicolor/${size}x$size/apps/grimlot-editor.png") == "$size $size" ]] ||
    fail "the ${size}x$size icon is not a $size x $size PNG"
done

# The desktop entry.
desktop-file-validate "$share/applications/grimlot-editor.desktop" >"$work/validate.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/validate.log")"
grep -qx 'Exec=grimlot-editor %f' "$share/applications/grimlot-editor.desktop" || fail "the desktop entry's Exec line"
grep -qx 'MimeType=application/x-grimlot-map;' "$share/applications/grimlot-editor.desktop" ||
  fail "the desktop entry does not name the map type"

# The MIME package: well-formed, read by update-mime-database without a
# word, and the type xdg-mime gives a map; a linker map and a map in small
# letters keep other types.
xmllint --noout "$share/mime/packages/grimlot-map.xml" 2>"$work/xmllint.log" || fail "xmllint: $(cat "$work/xmllint.log")"
XDG_DATA_DIRS=$share update-mime-database "$share/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database failed"
[[ ! -s $work/mime.log ]] || fail "update-mime-database: $(cat "$work/mime.log")"
mkdir -p "$work/maps" "$work/home"
cp "$share/doc/grimlot-editor/examples/demo/DEMO1.MAP" "$work/maps/DEMO1.MAP"
cp "$work/maps/DEMO1.MAP" "$work/maps/demo1.map"
printf 'Archive member included to satisfy reference by file (symbol)\n\n' >"$work/maps/prog.map"
filetype() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$share" xdg-mime query filetype "$1" 2>/dev/null
}
[[ $(filetype "$work/maps/DEMO1.MAP") == application/x-grimlot-map ]] ||
  fail "xdg-mime gives DEMO1.MAP the type '$(filetype "$work/maps/DEMO1.MAP")'"
for other in prog.map demo1.map; do
  [[ $(filetype "$work/maps/$other") != application/x-grimlot-map ]] || fail "xdg-mime claims $other as a map"
done

# A double click: the map type opens with the editor's desktop entry.
update-desktop-database "$share/applications" 2>"$work/desktop.log" || fail "update-desktop-database: $(cat "$work/desktop.log")"
opener=$(env -u XDG_CURRENT_DESKTOP XDG_CONFIG_HOME="$work/home" XDG_CONFIG_DIRS="$work/home" \
  XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$share" xdg-mime query default application/x-grimlot-map 2>/dev/null)
[[ $opener == grimlot-editor.desktop ]] || fail "maps open with '$opener'"

# The thumbnailer, run as a file manager runs it: the Exec line split into
# words, %s, %i and %o put in place, the installed programs on the PATH.
thumbnailer=$share/thumbnailers/grimlot-map.thumbnailer
grep -qx 'MimeType=application/x-grimlot-map;' "$thumbnailer" || fail "the thumbnailer does not name the map type"
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
mkdir -p "$work/a folder"
cp "$share/doc/grimlot-editor/examples/demo/"* "$work/a folder/"
run_thumbnailer() {
  local words=() word
  read -r -a words <<<"$exec_line"
  local argv=()
  for word in "${words[@]}"; do
    word=${word//%s/$1}
    word=${word//%i/$2}
    argv+=("${word//%o/$3}")
  done
  PATH="$root/usr/bin:$PATH" "${argv[@]}"
}
run_thumbnailer 128 "$work/a folder/DEMO1.MAP" "$work/thumb.png" >"$work/thumb.log" 2>&1 ||
  fail "the thumbnailer failed: $(cat "$work/thumb.log")"
[[ $(png_size "$work/thumb.png") == "128 80" ]] || fail "the thumbnail is $(png_size "$work/thumb.png"), not 128 x 80"
# Without its tile set beside it, a map gets no thumbnail and the file
# manager keeps its own icon.
rm "$work/a folder/KVBLOX1.PCX"
if run_thumbnailer 128 "$work/a folder/DEMO1.MAP" "$work/none.png" >/dev/null 2>&1; then
  fail "the thumbnailer succeeded without a tile set"
fi
[[ ! -e $work/none.png ]] || fail "the thumbnailer wrote a picture without a tile set"

# The bash completion: commands, then a command's options.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _grimlot_map 2>/dev/null
           echo "${COMPREPLY[*]}"' _ "$share/bash-completion/completions/grimlot-map" "$@"
}
[[ $(complete_words grimlot-map ren) == render ]] || fail "completing 'ren' gave '$(complete_words grimlot-map ren)'"
[[ $(complete_words grimlot-map render --s) == "--scale --size" ]] ||
  fail "completing 'render --s' gave '$(complete_words grimlot-map render --s)'"

# The manual pages, compressed as Debian keeps them, format without a warning.
for page in grimlot-editor grimlot-map; do
  warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man $page: $warnings"
  MANWIDTH=80 man -l "$share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" || fail "man $page shows no NAME"
done

# --version of both equals the project's version.
for program in grimlot-editor grimlot-map; do
  said=$("$root/usr/bin/$program" --version)
  [[ $said == "$program $version" ]] || fail "$program --version says '$said', not '$program $version'"
done

((failures == 0)) || exit 1
echo "install tree: ${#expected[@]} files in place and checked"
