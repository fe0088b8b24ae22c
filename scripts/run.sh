#!/usr/bin/env bash
# Sets up, generates the demo assets into demo/ and starts the editor there.
# Extra arguments go to the editor (for example --scale 2).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build/grimlot-demo-assets demo
cd demo
exec ../build/grimlot-editor "$@"
