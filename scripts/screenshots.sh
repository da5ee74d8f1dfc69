#!/usr/bin/env bash
# Makes the manual's pictures by playing the scripts of docs/manual on a fresh copy of the
# samples, so that every picture shows what the program really does:
#   scripts/screenshots.sh [OUT]    (OUT: where the PNGs go; docs/images by default)
# It needs a built program (scripts/test.sh or scripts/run.sh builds one in build/).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images}
program=${VANTOK:-build/src/app/vantok}
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/vantok-manual-XXXXXX")
trap 'rm -rf "$work"' EXIT
for script in docs/manual/*.play; do
  name=$(basename "$script" .play)
  root="$work/$name"
  mkdir -p "$root"
  cp -R samples/NC "$root/"
  cp "$script" "$root/"
  # An empty configuration folder: the user's own preferences never change a picture.
  XDG_CONFIG_HOME="$root/config" QT_QPA_PLATFORM=offscreen \
    "$program" --play "$root/$name.play" --nc-root "$root" >"$root/played.txt" 2>"$root/errors.txt" || {
    echo "screenshots: $script failed:" >&2
    cat "$root/errors.txt" >&2
    exit 1
  }
  shopt -s nullglob
  pictures=("$root"/*.png)
  [[ ${#pictures[@]} -gt 0 ]] || { echo "screenshots: $script made no picture" >&2; exit 1; }
  mv "${pictures[@]}" "$out/"
  # The programs it wrote, for the manual's examples.
  for program_file in "$root"/NC/NCSTEP/*; do
    tr -d '\r' <"$program_file" >"$out/$name-$(basename "$program_file").txt"
  done
done
echo "Pictures in $out"
