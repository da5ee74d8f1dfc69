#!/usr/bin/env bash
# Installs what is missing, builds Vantok and runs it on the shipped samples.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target vantok

build/src/app/vantok --dump samples/NC/NCDXF/PLATE.DXF
