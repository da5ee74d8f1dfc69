#!/usr/bin/env bash
# Installs what is missing, builds Vantok in the Release configuration that users build and
# runs every test, then checks the Debian package made from that build
# (scripts/check-package.sh); then builds the core tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them too. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANTOK_WARNINGS_AS_ERRORS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/check-package.sh build

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVANTOK_SANITIZE=ON -DVANTOK_WARNINGS_AS_ERRORS=ON \
  -DVANTOK_BUILD_QT=OFF -DVANTOK_BUILD_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
