#!/usr/bin/env bash
# Makes the case folder of the hot start harness (fuzz_hotstart.cpp) and
# its seed: a channel of 12 x 6 cells of 100 m with a tide at its west
# side, salinity and sediment with the global budget, run by the program
# for 0.1 h with a hot start at its end; the folder's case.xrcards
# continues from hot.h5 for three steps. The seed is that hot start.
#
# Usage: make_hotstart_case.sh <build folder> <case folder> <seed folder>
# (the build of the program and the fixture tool, any build type).
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 <build folder> <case folder> <seed folder>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2" "$3"
case_dir=$(cd "$2" && pwd)
seeds=$(cd "$3" && pwd)
cd "$case_dir"
"$build/tools/make_cartesian_grid/make_cartesian_grid" out=case_grid.h5 cards=grid.cards ni=12 nj=6 dx=100 dy=100 \
  depth=plane:4,0.001,0 > /dev/null
printf '2\n6\n1 13 25 37 49 61\n6\n12 24 36 48 60 72\n' > chan.bid
cards="$(cat grid.cards)
HYDRO_TIMESTEP 60 sec
STARTING_DATE_TIME 2014-01-01 00:00:00
CALC_SALINITY ON
WATER_SALINITY 30
CALC_SEDIMENT_TRANSPORT ON
CONSTANT_GRAIN_SIZE 0.2
GLOBAL_SEDIMENT_BUDGET ON
BOUNDARY_BEGIN
CELLSTRING chan.bid 1
TIDAL_CONSTITUENTS_BEGIN
CONSTITUENT M2 0.2 0
TIDAL_CONSTITUENTS_END
SALINITY_BLOCK
SALINITY_CONSTANT 25
SALINITY_END
BOUNDARY_END"
printf '%s\nDURATION_RUN 0.1 hrs\nHOT_START_OUTPUT_FILE hot.h5\nHOT_START_TIME 0.1\nEND_PARAMETERS\n' "$cards" > half.xrcards
"$build/apps/xur" half.xrcards < /dev/null > half.txt
printf '%s\nDURATION_RUN 0.15 hrs\nINITIAL_STARTUP_FILE hot.h5\nEND_PARAMETERS\n' "$cards" > case.xrcards
cp hot.h5 "$seeds/hot.h5"
rm -f half.xrcards half.txt hot.h5 grid.cards ./*_wse.h5 ./*_vel.h5 XUR_DIAG.txt XUR.lock
echo "case in $case_dir, seed $seeds/hot.h5"
