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
# The manual's pictures can still be made from their play scripts.
shots=$(mktemp -d "${TMPDIR:-/tmp}/vantok-shots-XXXXXX")
scripts/screenshots.sh "$shots"
rm -rf "$shots"
scripts/check-package.sh build

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVANTOK_SANITIZE=ON -DVANTOK_WARNINGS_AS_ERRORS=ON \
  -DVANTOK_BUILD_QT=OFF -DVANTOK_BUILD_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# The whole program under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer:
# the Qt layer and its tests join the sanitizer build, and the program plays long sessions
# over the samples and every drawing of the corpus, each program it writes checked.
cmake -S . -B build-sanitize -DVANTOK_BUILD_QT=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L qt
corpus=$(sed -n 's/^VANTOK_CORPUS_DIR:PATH=//p' build-sanitize/CMakeCache.txt)
# Beside the long sessions over every drawing, those that cut its parts to size, in a folder
# of their own.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
tests/e2e/play_parts_to_size.sh build-sanitize build-sanitize/play-parts "$corpus"/*.[dD][xX][fF] &
parts=$!
tests/e2e/play_every_drawing.sh build-sanitize build-sanitize/play "$corpus"/*.[dD][xX][fF]
wait "$parts"
unset ASAN_OPTIONS UBSAN_OPTIONS

# The fuzz targets, each for a short fixed time (fuzz/README.md: longer runs by hand).
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOK_BUILD_FUZZ=ON -DVANTOK_BUILD_BENCH=OFF -DVANTOK_WARNINGS_AS_ERRORS=ON
cmake --build build-fuzz -j "$jobs" --target dxf_reader_fuzz full_dxf_reader_fuzz nc_interpreter_fuzz \
  play_script_fuzz play_session_fuzz element_index_fuzz
fuzz/run_fuzzers.sh build-fuzz 25
