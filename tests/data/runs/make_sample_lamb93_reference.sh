#!/bin/sh
# Writes sample_lamb93_reference.txt: the points of data/sample_ntf_lambert2e.txt (NTF (Paris) /
# Lambert II etendu, ellipsoidal heights) in RGF93 v1 / Lambert-93 through EPSG:1193 NTF to
# WGS 84 (1) (the sample catalogue's 3-parameter set; WGS 84 and RGF93 v1 taken as one), computed
# by PROJ. The Paris meridian is EPSG's 2.5969213 grads (2.33722917 degrees).
# Run from this folder: sh make_sample_lamb93_reference.sh
{
  echo "* Reference points of the sample file in Lambert-93, computed by PROJ:"
  echo "*   grep -v '^\*' data/sample_ntf_lambert2e.txt | awk '{print \$2, \$3, \$4}' | cct -d 4 +proj=pipeline"
  echo "*     +step +inv +proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000"
  echo "*     +y_0=2200000 +ellps=clrk80ign +pm=2.33722917 +step +proj=cart +ellps=clrk80ign"
  echo "*     +step +proj=helmert +x=-168 +y=-60 +z=320 +step +inv +proj=cart +ellps=GRS80"
  echo "*     +step +proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000"
  echo "*     +ellps=GRS80"
  echo "* id easting northing ellipsoidal-height"
  sample=../../../data/sample_ntf_lambert2e.txt
  grep -v '^\*' "$sample" | awk '{print $2, $3, $4}' |
    cct -d 4 +proj=pipeline \
      +step +inv +proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 \
      +y_0=2200000 +ellps=clrk80ign +pm=2.33722917 +step +proj=cart +ellps=clrk80ign \
      +step +proj=helmert +x=-168 +y=-60 +z=320 +step +inv +proj=cart +ellps=GRS80 \
      +step +proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 \
      +ellps=GRS80 |
    awk '{print $1, $2, $3}' > /tmp/orvex_sample_lamb93.$$
  grep -v '^\*' "$sample" | awk '{print $1}' | paste -d ' ' - /tmp/orvex_sample_lamb93.$$
  rm -f /tmp/orvex_sample_lamb93.$$
} > sample_lamb93_reference.txt
