#!/usr/bin/env bash
# Installs what the editor and its tests need on a Debian machine (only the
# packages that are missing), then builds into build/: the targets named as
# arguments, or everything.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake liballegro4-dev libx11-dev libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev xvfb xdotool imagemagick x11-utils python3
          libpng-dev nlohmann-json3-dev git
          desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libxml2-utils man-db groff-base
          dpkg-dev lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
