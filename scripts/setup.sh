#!/usr/bin/env bash
# Installs, on Debian 12 as root, the packages that building and testing Orvex needs,
# asking apt only for those that are missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libtinyxml2-dev libgtest-dev libbenchmark-dev
          qtbase5-dev nlohmann-json3-dev proj-bin proj-data xvfb xdotool x11-apps clang
          libclang-rt-14-dev clang-format python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
