#!/usr/bin/env bash
# Sets up, generates the demo assets into demo/ and starts the editor there.
# Extra arguments go to the editor (for example --scale 2).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh grimlot-editor grimlot-demo-assets

# The assets are made afresh every time; the demo maps only when they are
# not there yet, so a designer's saved changes to them are kept.
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
build/grimlot-demo-assets "$fresh"
mkdir -p demo
cp "$fresh"/{grimlot.dat,grimlots.kff,kvblox1.tra,KVBLOX1.PCX,DEFAULTB.PCX,kvfonts1.pcx} demo/
cp -n "$fresh"/DEMO?.MAP demo/

cd demo
build_dir=$(cd ../build && pwd)
"$build_dir/grimlot-editor" "$@"
