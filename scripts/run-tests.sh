#!/usr/bin/env bash
# Installs what is missing, checks that every C++ file is clang-formatted, builds Orvex with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs the whole test suite, then the data-file tests (threads) in a ThreadSanitizer build of
# their own, then the fuzz targets over their committed corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
if command -v clang++ >/dev/null && [ -f fuzz/CMakeLists.txt ]; then
  bash scripts/run-fuzz.sh corpus
fi
