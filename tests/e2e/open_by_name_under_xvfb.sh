#!/usr/bin/env bash
# grimlot-editor MAP, started from another folder, in the real editor under
# Xvfb: the window title names the map and the window shows what L shows
# after loading it in the map's own folder, where Shift+S saves it again; a
# missing map starts on the empty level with the words L says for it. The
# third argument is the window scale. E2E_SHOTS names a folder that keeps
# the screenshots.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/xvfb_session.sh"

quit_editor() {
  press Escape
  local status=0
  wait "$editor_pid" || status=$?
  editor_pid=""
  [[ $status == 0 ]] || fail "the editor ended with status $status"
}
# The level view and the status line of a screenshot, with the pointer
# parked on the side panel, which is left out.
view_and_status() {
  point_at 300 100
  sleep 0.4
  shot "$work/full.png"
  convert "$work/full.png" -crop 288x192+0+0 +repage "$1.view.png"
  convert "$work/full.png" -crop 320x8+0+192 +repage "$1.status.png"
}
same_as() {
  [[ $(differing "$1.view.png" "$2.view.png") == 0 ]] || fail "$3: the level view differs"
  [[ $(differing "$1.status.png" "$2.status.png") == 0 ]] || fail "$3: the status line differs"
}

# The reference: L in the assets' folder, first a missing map, then DEMO1.
start_editor
press l
type_name "nope.map"
sleep 0.3
view_and_status "$work/l_missing"
press l
type_name "demo1.map"
sleep 0.3
view_and_status "$work/l_loaded"
[[ $(xdotool getwindowname "$window") == "DEMO1.MAP - GRIMLOT EDITOR" ]] ||
  fail "the title after L is '$(xdotool getwindowname "$window")'"
[[ $(differing "$work/l_missing.view.png" "$work/l_loaded.view.png") != 0 ]] || fail "the loaded map is not shown"
[[ $(differing "$work/l_missing.status.png" "$work/l_loaded.status.png") != 0 ]] || fail "L said the same twice"
quit_editor

# By name, from another folder: the editor works in the map's folder.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
start_editor "" "../demo1.map"
[[ $(xdotool getwindowname "$window") == "DEMO1.MAP - GRIMLOT EDITOR - F1: KEYS" ]] ||
  fail "the title of the map opened by name is '$(xdotool getwindowname "$window")'"
[[ $(readlink "/proc/$editor_pid/cwd") == "$work" ]] || fail "the editor works in $(readlink "/proc/$editor_pid/cwd")"
view_and_status "$work/named"
same_as "$work/named" "$work/l_loaded" "the map opened by name"
inode_before=$(stat -c %i "$work/DEMO1.MAP")
cp "$work/DEMO1.MAP" "$work/demo1.orig"
press shift+s
sleep 0.5
[[ $(stat -c %i "$work/DEMO1.MAP") != "$inode_before" ]] || fail "Shift+S did not save DEMO1.MAP in its folder"
cmp -s "$work/DEMO1.MAP" "$work/demo1.orig" || fail "DEMO1.MAP changed in a save without a change"
[[ -z $(ls -A "$work/elsewhere") ]] || fail "files appeared in the folder it was started from: $(ls -A)"
quit_editor

# A missing map: the empty, untitled level, and L's words.
start_editor "" "$work/NOPE.MAP"
[[ $(xdotool getwindowname "$window") == "UNTITLED - GRIMLOT EDITOR - F1: KEYS" ]] ||
  fail "the title with a missing map is '$(xdotool getwindowname "$window")'"
view_and_status "$work/named_missing"
same_as "$work/named_missing" "$work/l_missing" "the missing map"
quit_editor

# A name the prompt could not take, with a blank, opens by its own name,
# and Shift+S writes it back there.
cp "$work/DEMO1.MAP" "$work/My Forest Level.MAP"
start_editor "" "$work/My Forest Level.MAP"
[[ $(xdotool getwindowname "$window") == "My Forest Level.MAP - GRIMLOT EDITOR - F1: KEYS" ]] ||
  fail "the title of a long name is '$(xdotool getwindowname "$window")'"
view_and_status "$work/named_long"
[[ $(differing "$work/named_long.view.png" "$work/named.view.png") == 0 ]] || fail "the map with a long name: the level view differs"
cp "$work/named_long.status.png" "$work/long_status.png"
inode_before=$(stat -c %i "$work/My Forest Level.MAP")
press shift+s
sleep 0.5
[[ $(stat -c %i "$work/My Forest Level.MAP") != "$inode_before" ]] || fail "Shift+S did not save the map with a long name"
cmp -s "$work/My Forest Level.MAP" "$work/DEMO1.MAP" || fail "the map with a long name changed in a save without a change"
quit_editor

# A bad option still ends at once, naming it.
status=0
"$editor" --bogus >"$work/bad.out" 2>"$work/bad.err" || status=$?
[[ $status == 1 ]] || fail "a bad option ended with status $status"
grep -q "^grimlot-editor: bad argument '--bogus'" "$work/bad.err" || fail "a bad option: $(cat "$work/bad.err")"
[[ -n ${E2E_SHOTS:-} ]] && cp "$work"/*.png "$E2E_SHOTS"/
echo "open by name: title, view and status as after L"
