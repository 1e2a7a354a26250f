#!/usr/bin/env bash
# Installs what is missing, builds Orvex in release mode and runs the console program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/console/orvexCmd ]; then
  build/release/console/orvexCmd --help
fi
