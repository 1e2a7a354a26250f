#!/bin/sh
# Writes chain4d_reference.txt: the reference values of the chains of chain4d.xml through its
# 4D key frame ITRF, computed by PROJ cct (Debian proj-bin) as one Helmert pipeline per run on
# geocentric coordinates, one row per run with the command beside it.
#
# Row: case X Y Z X' Y' Z' ; command (epoch t)
# A pipeline is evaluated at one epoch t; each step with rates applies them over t - t_epoch, so
# a plate motion step from epoch e1 to e2 at the pipeline's epoch t is written with
# t_epoch = t - (e2 - e1).
set -eu
out="$(dirname "$0")/chain4d_reference.txt"

PV="+proj=helmert +convention=position_vector"
LOCAL="+proj=helmert +x=1 +y=2 +z=3"
STAT="$PV +x=-0.5 +y=0.8 +z=1.2 +s=0.25 +rx=0.01 +ry=-0.02 +rz=0.03"
MOVE="$PV +x=0.02 +y=-0.03 +z=0.04 +s=0.001 +rx=0.0002 +ry=-0.0003 +rz=0.0004 +dx=0.001 +dy=0.002 +dz=-0.001 +ds=0.0001 +drx=0.00005 +dry=-0.00004 +drz=0.00003 +t_epoch=2005"
FREE="$PV +x=0.1 +y=0.2 +z=-0.1 +s=0.002 +rx=0.001 +ry=0.002 +rz=-0.001 +dx=0.003 +dy=-0.002 +dz=0.001 +ds=0.0002 +drx=0.0001 +dry=0.0001 +drz=-0.0002 +t_epoch=2000"
ETRF="$PV +x=0.054 +y=0.051 +z=-0.048 +s=0.0014 +rx=0.000891 +ry=0.00539 +rz=-0.008712 +dx=0.0001 +dy=0.0001 +dz=-0.0019 +ds=0.00011 +drx=0.000081 +dry=0.00049 +drz=-0.000792 +t_epoch=2010"
PMM="$PV +drx=-0.000085 +dry=-0.000531 +drz=0.00077"

row() {
    name=$1 cmd=$2 t=$3
    set -- 4201575.5 189856.1 4779066.2
    res=$(echo "$1 $2 $3 $t" | cct -d 10 $cmd | awk '{print $1, $2, $3}')
    echo "$name $1 $2 $3 $res ; cct -d 10 $cmd (epoch $t)" >>"$out"
}

{
    echo "# Reference values from PROJ $(cct --version 2>&1 | head -1 | sed 's/^cct: //'), written by make_chain4d_reference.sh"
    echo "# case X Y Z X' Y' Z' ; command"
} >"$out"

# 3D to 3D, both legs static or one with an epoch: no plate motion.
row local_to_stat "+proj=pipeline +step $LOCAL +step +inv $STAT" 2010
row stat_to_local "+proj=pipeline +step $STAT +step +inv $LOCAL" 2010
row stat_to_move "+proj=pipeline +step $STAT +step +inv $MOVE" 2015
# Neither leg has an epoch: the 14 parameters at their reference epoch.
row free_to_stat "+proj=pipeline +step $FREE +step +inv $STAT" 2000
# The first leg takes the last leg's epoch 2010.
row free_to_local "+proj=pipeline +step $FREE +step +inv $LOCAL" 2010
# 3D to 3D through ITRF at 2010 and at 2015: the plate motion from 2010 to 2015 between them.
row local_to_move "+proj=pipeline +step $LOCAL +step $PMM +t_epoch=2010 +step +inv $MOVE" 2015
row move_to_local "+proj=pipeline +step $MOVE +step $PMM +t_epoch=2020 +step +inv $LOCAL" 2015
# 3D to 4D and 4D to 3D (ETRF at 2015.5).
row local_to_etrf_2015_5 "+proj=pipeline +step $LOCAL +step $PMM +t_epoch=2010 +step +inv $ETRF" 2015.5
row etrf_2015_5_to_local "+proj=pipeline +step $ETRF +step $PMM +t_epoch=2021 +step +inv $LOCAL" 2015.5
