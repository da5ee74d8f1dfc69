#!/usr/bin/env bash
# Installs what is missing, builds Vantok and runs it on a writable copy of the shipped
# samples (a new NC root in the temporary folder, so written programs never land in the
# source tree): the window with no drawing open when there is a display, so that every
# setting can still be chosen before the first drawing; else the demo script played
# offscreen, printing what it did and the program it wrote. The copy is kept afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target vantok

root=$(mktemp -d "${TMPDIR:-/tmp}/vantok-XXXXXX")
cp -R samples/. "$root/"
echo "Drawings are read from: $root/NC/NCDXF"
echo "Programs are written to: $root/NC/NCSTEP"

show_programs() {
  local found=0
  for program in "$root"/NC/NCSTEP/*; do
    [[ -e "$program" ]] || continue
    found=1
    echo
    echo "== $program"
    tr -d '\r' <"$program"
  done
  echo
  if [[ $found -eq 1 ]]; then
    echo "The programs stay in $root/NC/NCSTEP; remove the folder $root when done."
  else
    echo "No program was written. The copy of the samples stays in $root."
  fi
}

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Open a drawing with ﾌｧｲﾙ → 開く (Ctrl+O)."
  status=0
  build/src/app/vantok --nc-root "$root" || status=$?
  show_programs
  exit "$status"
fi

echo "No display: playing samples/demo.play offscreen."
echo
build/src/app/vantok --play "$root/demo.play" --nc-root "$root" 2>/dev/null
show_programs
