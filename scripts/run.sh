#!/usr/bin/env bash
# Installs what is missing, builds Vantok and runs it on a writable copy of the shipped
# samples (a new temporary NC root, so written programs never land in the source tree):
# the window with PLATE.DXF open when there is a display, else the demo script played
# offscreen, printing what it did and the program it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target vantok

root=$(mktemp -d "${TMPDIR:-/tmp}/vantok-XXXXXX")
cp -R samples/. "$root/"
echo "NC root: $root (drawings in NC/NCDXF, programs in NC/NCSTEP)"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/src/app/vantok --nc-root "$root" "$root/NC/NCDXF/PLATE.DXF"
fi

echo "No display: playing samples/demo.play offscreen."
echo
build/src/app/vantok --play "$root/demo.play" --nc-root "$root" 2>/dev/null
for program in "$root"/NC/NCSTEP/*; do
  echo
  echo "== $(basename "$program")"
  tr -d '\r' <"$program"
done
