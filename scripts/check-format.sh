#!/usr/bin/env bash
# Fails when a C++ source or header of the repository differs from what clang-format makes of it
# (the style is .clang-format at the root); lists each such file.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format not found (apt-get install clang-format)"; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
failed=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not clang-formatted: $f"
    failed=1
  fi
done
exit $failed
