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

# The sample data file: points of mainland France in NTF (Paris) / Lambert II etendu, transformed
# to RGF93 v1 / Lambert-93 through the sample catalogue.
echo
echo "Sample data file: data/sample_ntf_lambert2e.txt (NTF (Paris) / Lambert II etendu -> RGF93 v1 / Lambert-93)"
sample_out=build/release/sample_ntf_lambert2e_lamb93.txt
build/release/console/orvexCmd --quiet --metadataFile=data/orvex_sample.xml \
  --sourceCRS=LAMB2E --sourceFormat=IENH --targetCRS=LAMB93 --targetFormat=IENH \
  --sourcePathname=data/sample_ntf_lambert2e.txt --targetPathname="$sample_out"
echo "Head of $sample_out:"
head -n 30 "$sample_out"
