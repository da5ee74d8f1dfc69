#!/usr/bin/env bash
# Runs every fuzz target of BUILD (a build configured with -DVANTOK_BUILD_FUZZ=ON) for
# SECONDS, all at once, seeded with the sample drawings, the real DXF files of the build's
# VANTOK_CORPUS_DIR (skipped when absent) and the play scripts of the repository.
#
#   fuzz/run_fuzzers.sh BUILD SECONDS
#
# A crash, a hang (an input that takes over 10 s), a sanitizer report or a failed check
# fails the run; the input that did it is saved as BUILD/fuzz/findings/TARGET-*. The inputs
# that found something new stay in BUILD/fuzz/corpus/TARGET for the next run.
set -euo pipefail

build=$(cd "$1" && pwd)
seconds=$2
source=$(cd "$(dirname "$0")/.." && pwd)
out="$build/fuzz"
mkdir -p "$out/findings" "$out/play-seeds"
cp "$source"/samples/*.play "$source"/tests/e2e/*.play "$out/play-seeds/"

corpus=$(sed -n 's/^VANTOK_CORPUS_DIR:PATH=//p' "$build/CMakeCache.txt")
reader_seeds=("$source/samples/NC/NCDXF")
[[ -d "$corpus" ]] && reader_seeds+=("$corpus")

# run TARGET DICT MAX_LEN SEEDS...; DICT "-" for none.
run() {
  local target=$1 dict=$2 max_len=$3
  shift 3
  local dict_option=()
  [[ $dict != - ]] && dict_option=(-dict="$source/fuzz/$dict")
  mkdir -p "$out/corpus/$target"
  "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    "${dict_option[@]}" -artifact_prefix="$out/findings/$target-" -print_final_stats=1 \
    "$out/corpus/$target" "$@" >"$out/$target.log" 2>&1
}

targets=(dxf_reader_fuzz full_dxf_reader_fuzz nc_interpreter_fuzz play_script_fuzz play_session_fuzz
  element_index_fuzz)
pids=()
run dxf_reader_fuzz dxf.dict 65536 "${reader_seeds[@]}" &
pids+=($!)
run full_dxf_reader_fuzz dxf.dict 65536 "${reader_seeds[@]}" &
pids+=($!)
run nc_interpreter_fuzz - 16384 "$source/tests/ncout/golden" "$source/tests/ncout/golden/profiles" &
pids+=($!)
run play_script_fuzz play.dict 4096 "$out/play-seeds" &
pids+=($!)
run play_session_fuzz play.dict 4096 "$out/play-seeds" &
pids+=($!)
run element_index_fuzz - 4096 &
pids+=($!)

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -m1 '^Done' "$out/$target.log")"
  else
    echo "$target found a fault; the input is in $out/findings:" >&2
    tail -n 60 "$out/$target.log" >&2
    status=1
  fi
done
exit $status
