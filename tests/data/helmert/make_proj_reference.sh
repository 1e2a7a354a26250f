#!/bin/sh
# Writes proj_helmert.txt: reference values of Helmert transformations computed by PROJ's cct
# (Debian proj-bin), one row per point, with the cct command beside each row.
#
# Row: name mode n epoch t tx ty tz s rx ry rz dtx dty dtz ds drx dry drz X Y Z X' Y' Z' ; command
#   mode   application direction: 1 linearised forward (position vector), 2 linearised reverse,
#          3 exact inverse of mode 1
#   n      7 or 14 values; for 7 the rates are 0 and epoch and t are 0
#   units  translations m (rates m/y), scale ppm (ppm/y), rotations arc-seconds (arc-seconds/y)
# PROJ's cct commands for each mode:
#   1  +proj=helmert +convention=position_vector with the parameters as given
#   2  +proj=helmert +convention=coordinate_frame with translations and scale negated and the
#      rotations as given (the linearised reverse negates every position-vector parameter, which
#      is the coordinate-frame form of the negated translations and scale)
#   3  the mode 1 command with +inv
# PROJ multiplies the rotated vector by (1 + s), and its inverse uses the transposed rotation
# matrix; both differ from the linearised formulas by about |s|.|R|.|X| + |R|^2.|X|. The sets
# below keep that under 0.05 mm, so that rows agree to 0.1 mm.
set -eu
out="$(dirname "$0")/proj_helmert.txt"

POINTS="4201575.5,189856.1,4779066.2 3771793.97,140253.34,5124304.35 -2694892.5,-4297418.2,3854579.3 -4052052.7,4212836.1,-2545105.0"

# case name, mode, n, epoch, t, then the 14 parameters
row() {
    name=$1 mode=$2 n=$3 epoch=$4 t=$5
    shift 5
    tx=$1 ty=$2 tz=$3 s=$4 rx=$5 ry=$6 rz=$7 dtx=$8 dty=$9
    shift 9
    dtz=$1 ds=$2 drx=$3 dry=$4 drz=$5
    case $mode in
    1) cmd="+proj=helmert +convention=position_vector +x=$tx +y=$ty +z=$tz +s=$s +rx=$rx +ry=$ry +rz=$rz" ;;
    2) cmd="+proj=helmert +convention=coordinate_frame +x=$(neg $tx) +y=$(neg $ty) +z=$(neg $tz) +s=$(neg $s) +rx=$rx +ry=$ry +rz=$rz" ;;
    3) cmd="+proj=helmert +convention=position_vector +x=$tx +y=$ty +z=$tz +s=$s +rx=$rx +ry=$ry +rz=$rz +inv" ;;
    esac
    if [ "$n" = 14 ]; then
        if [ "$mode" = 2 ]; then
            echo "mode 2 has no 14-value reference" >&2
            exit 1
        fi
        cmd="$cmd +dx=$dtx +dy=$dty +dz=$dtz +ds=$ds +drx=$drx +dry=$dry +drz=$drz +t_epoch=$epoch"
    fi
    for p in $POINTS; do
        xyz=$(echo "$p" | tr ',' ' ')
        res=$(echo "$xyz $t" | cct -d 6 $cmd | awk '{print $1, $2, $3}')
        echo "$name $mode $n $epoch $t $tx $ty $tz $s $rx $ry $rz $dtx $dty $dtz $ds $drx $dry $drz $xyz $res ; cct -d 6 $cmd" >>"$out"
    done
}

neg() {
    case $1 in
    -*) echo "${1#-}" ;;
    0) echo 0 ;;
    *) echo "-$1" ;;
    esac
}

{
    echo "# Reference values from PROJ $(cct --version 2>&1 | head -1 | sed 's/^cct: //'), written by make_proj_reference.sh"
    echo "# name mode n epoch t tx ty tz s rx ry rz dtx dty dtz ds drx dry drz X Y Z X' Y' Z' ; command"
} >"$out"

Z7="0 0 0 0 0 0 0"
row pv_small_rotations 1 7 0 0 -87.1 -98.4 -121.3 0.8 0.12 -0.31 0.45 $Z7
row pv_scale_only 1 7 0 0 446.448 -125.157 542.06 -20.4894 0 0 0 $Z7
row pv_rotation_only 1 7 0 0 0 0 0 0 0.1502 0.247 0.8421 $Z7
row cf_rotations 2 7 0 0 -106.8686 52.2978 -103.7239 0.4 -0.3366 0.457 -1.8422 $Z7
row cf_scale_only 2 7 0 0 598.1 73.7 418.2 6.7 0 0 0 $Z7
row inv_small_rotations 3 7 0 0 -87.1 -98.4 -121.3 0.8 0.05 -0.12 0.2 $Z7
row inv_scale_only 3 7 0 0 446.448 -125.157 542.06 -20.4894 0 0 0 $Z7
# ITRF2014 to ETRF2000 (EUREF Technical Note 1), reference epoch 2010.0
for t in 1995.0 2010.0 2024.5 2100.0; do
    row itrf2014_etrf2000 1 14 2010.0 $t 0.0537 0.0512 -0.0551 0.00102 0.000891 0.00539 -0.008712 \
        0.0001 0.0001 -0.0019 0.00011 0.000081 0.00049 -0.000792
done
# A set with large rates, so that the propagation moves points by decimetres.
for t in 1990.0 2020.75 2100.0; do
    row large_rates 1 14 2005.0 $t 0.5 -0.3 0.2 0.01 0.01 -0.02 0.015 \
        0.01 -0.02 0.005 0.002 0.001 0.002 -0.003
    row large_rates_inverse 3 14 2005.0 $t 0.5 -0.3 0.2 0.01 0.01 -0.02 0.015 \
        0.01 -0.02 0.005 0.002 0.001 0.002 -0.003
done
