#!/usr/bin/env bash
# Runs every fuzz target for a number of seconds, starting from the seeds and from what earlier
# runs found (the corpus folders beside the targets), and prints libFuzzer's figures. A crash,
# a sanitizer report or a leak ends the run with a failure; the input that caused it is saved
# beside the targets as crash-*, leak-* or timeout-*.
#   fuzz/run.sh <folder of the built targets> [seconds per target, default 60] [target...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(replies import)
for name in "${targets[@]}"; do
  corpus="$bin/corpus_$name"
  mkdir -p "$corpus"
  echo "== fuzz_$name for ${seconds}s"
  (cd "$bin" && "./fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "$here/seeds/$name")
done
