#!/usr/bin/env bash
# Writes geocentric_heights.txt: geographic points on GRS80 (longitude, latitude in degrees,
# ellipsoidal height in metres) from the geocentre's depths to 10 000 km up and from pole to pole,
# with their geocentric coordinates by PROJ's cct (+proj=cart), to the micrometre.
set -euo pipefail
cd "$(dirname "$0")"
{
  echo "# Geographic to geocentric on GRS80 by PROJ's cct, $(cct --version 2>&1 | head -1 | tr -s ' ')"
  echo "# cct -d 6 +proj=cart +ellps=GRS80   (LON LAT H  ->  X Y Z)"
  echo "# LON LAT H X Y Z"
  points=$(for h in -10000 -1000 0 1000 10000 100000 1000000 10000000; do
    for lat in -90 -89.9999 -89.9 -75 -60 -45 -33 -15 -0.5 0 0.5 15 33 45 60 75 89.9 89.9999 90; do
      for lon in -179.5 -90 0 37.25 135 180; do
        echo "$lon $lat $h"
      done
    done
  done)
  paste -d ' ' <(echo "$points") \
    <(echo "$points" | cct -d 6 +proj=cart +ellps=GRS80 | awk '{print $1, $2, $3}')
} > geocentric_heights.txt
