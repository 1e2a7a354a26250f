#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them.
#   run-fuzz.sh corpus          every target once over its committed corpus (seconds; CI)
#   run-fuzz.sh long [SECONDS]  every target for SECONDS (default 60), growing a scratch corpus
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-corpus}
seconds=${2:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1
status=0
for exe in build/fuzz/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe"); name=${name#fuzz_}
  corpus=$PWD/fuzz/corpus/$name  # absolute: a target may change its working directory
  mkdir -p "$corpus"
  if [ "$mode" = long ]; then
    scratch=$PWD/build/fuzz/scratch/$name; mkdir -p "$scratch"
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$scratch" "$corpus" || status=1
  else
    files=("$corpus"/*)
    if [ -e "${files[0]}" ]; then
      "$exe" -runs=1 "${files[@]}" >/dev/null 2>build/fuzz/"$name".log || { cat build/fuzz/"$name".log; status=1; }
      echo "fuzz_$name: ${#files[@]} corpus inputs replayed"
    fi
  fi
done
exit $status
