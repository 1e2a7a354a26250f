#!/bin/sh
# Writes proj_reference.txt: reference values of whole operations computed by PROJ (Debian
# proj-bin: cs2cs for the frame and projection changes, cct for geocentric Helmert legs), one row
# per point, with the PROJ command beside each row.
#
# Row: case a b c a' b' c' ; command
#   a b c     the source coordinates (E N h, longitude latitude h in degrees, or X Y Z in metres)
#   a' b' c'  the target coordinates in the same kinds and units
# The +proj strings give the same parameters as the catalogues: data/orvex_sample.xml and
# tests/data/operate/operate.xml (NTF to RGF93 by the translations -168 -60 320 m, Lambert-93,
# NTF (Paris) Lambert zone II) and tests/data/operate/epochs.xml (a 14-parameter ETRF to ITRF
# set at epoch 2010, the ITRF plate motion model PMMEU and the LOCAL to ITRF translations at
# epoch 2010).
# cs2cs does not apply +towgs84 to a +proj=geocent CRS (it returns the plain geographic
# coordinates), so the rows with geocentric coordinates are written by cct pipelines.
set -eu
out="$(dirname "$0")/proj_reference.txt"

LAMB93="+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80 +towgs84=0,0,0"
RGF93G="+proj=longlat +ellps=GRS80 +towgs84=0,0,0"
NTFPG="+proj=longlat +a=6378249.2 +b=6356515 +pm=paris +towgs84=-168,-60,320"
LAMB2E="+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 +y_0=2200000 +a=6378249.2 +b=6356515 +pm=paris +towgs84=-168,-60,320"
# ETRF to ITRF: 14 parameters at epoch 2010 (position vector; m, ppm, arc seconds, per year).
ETRF_ITRF="+proj=helmert +convention=position_vector +x=0.054 +y=0.051 +z=-0.048 +s=0.0014 +rx=0.000891 +ry=0.00539 +rz=-0.008712 +dx=0.0001 +dy=0.0001 +dz=-0.0019 +ds=0.00011 +drx=0.000081 +dry=0.00049 +drz=-0.000792 +t_epoch=2010"
# The plate motion model: rotation rates only. Evaluated at the input epoch 2015.5 with
# t_epoch 2011, it applies the rates over 4.5 years (2015.5 to 2020).
PMMEU="+proj=helmert +convention=position_vector +drx=-0.000085 +dry=-0.000531 +drz=0.00077 +t_epoch=2011"

cs2cs_row() {
    name=$1 from=$2 to=$3 a=$4 b=$5 c=$6
    res=$(echo "$a $b $c" | cs2cs -f %.10f $from +to $to | awk '{print $1, $2, $3}')
    echo "$name $a $b $c $res ; cs2cs -f %.10f $from +to $to" >>"$out"
}

cct_row() {
    name=$1 cmd=$2 a=$3 b=$4 c=$5 t=$6
    res=$(echo "$a $b $c $t" | cct -d 10 $cmd | awk '{print $1, $2, $3}')
    echo "$name $a $b $c $res ; cct -d 10 $cmd (epoch $t)" >>"$out"
}

{
    echo "# Reference values from PROJ $(cct --version 2>&1 | head -1 | sed 's/^cct: //'), written by make_proj_reference.sh"
    echo "# case a b c a' b' c' ; command"
} >"$out"

cs2cs_row lamb93_to_rgf93g "$LAMB93" "$RGF93G" 651234.567 6862345.678 50.0
cs2cs_row lamb93_to_rgf93g "$LAMB93" "$RGF93G" 1012345.25 6123456.75 1500.0
cs2cs_row rgf93g_to_lamb93 "$RGF93G" "$LAMB93" 2.3522 48.8566 50.0
cs2cs_row rgf93g_to_lamb93 "$RGF93G" "$LAMB93" -1.6778 43.4832 12.5
cs2cs_row ntfpg_to_lamb93 "$NTFPG" "$LAMB93" -0.35 47.25 120.0
cs2cs_row ntfpg_to_lamb93 "$NTFPG" "$LAMB93" 3.1 43.7 850.0
cs2cs_row lamb2e_to_lamb93 "$LAMB2E" "$LAMB93" 632543.21 2428765.43 100.0
cs2cs_row lamb2e_to_lamb93 "$LAMB2E" "$LAMB93" 318123.5 1815678.25 10.0
cct_row rgf93geo_to_ntfpg "+proj=pipeline +step +proj=helmert +x=168 +y=60 +z=-320 +step +inv +proj=cart +a=6378249.2 +b=6356515 +step +proj=longlat +a=6378249.2 +b=6356515 +pm=paris" 4201575.5 189856.1 4779066.2 0
cct_row ntfgeo_to_rgf93geo "+proj=helmert +x=-168 +y=-60 +z=320" 4201743.5 189916.1 4778746.2 0
cct_row etrfgeo_to_itrfgeo_2015_5 "$ETRF_ITRF" 4201575.5 189856.1 4779066.2 2015.5
cct_row etrfgeo_2015_5_to_itrfgeo_2020 "+proj=pipeline +step $ETRF_ITRF +step $PMMEU" 4201575.5 189856.1 4779066.2 2015.5
# LOCAL (3D) to ITRF at 2010, the plate motion from 2010 to 2015.5, ITRF to ETRF at 2015.5.
cct_row localgeo_to_etrfgeo_2015_5 "+proj=pipeline +step +proj=helmert +x=1 +y=2 +z=3 +step +proj=helmert +convention=position_vector +drx=-0.000085 +dry=-0.000531 +drz=0.00077 +t_epoch=2010 +step +inv $ETRF_ITRF" 4201575.5 189856.1 4779066.2 2015.5
