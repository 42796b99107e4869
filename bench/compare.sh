#!/usr/bin/env bash
# Compares the benchmarks of the current tree with those of another commit,
# side by side on one pinned core.
#
# Usage: bench/compare.sh BASE [BUILD]
#
# BASE is any commit git can name. It is checked out in a detached worktree
# in BUILD-base/src and built in BUILD-base/build (both outside the tracked
# tree; kept between calls and not rebuilt while they stay at that commit).
# The current tree's benchmarks are built in BUILD (build by default). Each
# benchmark (the flow model's closed basin, the wave model's plane beach, the
# coupled beach) then runs alternately, base then current, BENCH_RUNS times
# each (3 by default), pinned to core BENCH_CORE (7 by default) with
# `taskset`, and under `/usr/bin/time -v` for the peak memory. Alternating
# spreads whatever else the machine is doing over both builds alike.
#
# Per benchmark it prints the best rate of each build (the flow benchmark's
# cell steps per second, the wave benchmark's cells per second, the coupled
# benchmark's time steps per second), the ratio current / base of the best
# rates, and the peak resident memory of each (the largest of its runs).
# The flow benchmark also shows the outer iterations of each build.
#
# Environment: BENCH_CORE, BENCH_RUNS, BENCH_STEPS (20), BENCH_ARGS (extra
# flow benchmark flags), WAVE_RECORDS (3), WAVE_ISOLV (0), COUPLED_HOURS (1),
# JOBS (build jobs), BUILD_TYPE (Release).
set -euo pipefail

if [ $# -lt 1 ] || [ -z "$1" ]; then
  echo "usage: bench/compare.sh BASE [BUILD]   (e.g. make bench-compare BASE=main)" >&2
  exit 2
fi
base_ref=$1
build=${2:-build}
core=${BENCH_CORE:-7}
runs=${BENCH_RUNS:-3}
steps=${BENCH_STEPS:-20}
flow_args=${BENCH_ARGS:-}
wave_records=${WAVE_RECORDS:-3}
wave_isolv=${WAVE_ISOLV:-0}
coupled_hours=${COUPLED_HOURS:-1}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
build_type=${BUILD_TYPE:-Release}
targets=(bench_closed_basin bench_wave_plane_beach bench_coupled_beach)

top=$(git rev-parse --show-toplevel)
cd "$top"
base_sha=$(git rev-parse --verify "${base_ref}^{commit}")
base_dir=$(realpath -m "${build}-base")
base_src=$base_dir/src
base_build=$base_dir/build
stamp=$base_build/.built-commit

# The base: a detached worktree at BASE, built once per commit.
if [ ! -e "$base_src/.git" ]; then
  mkdir -p "$base_dir"
  git worktree add --detach "$base_src" "$base_sha" >/dev/null
elif [ "$(git -C "$base_src" rev-parse HEAD)" != "$base_sha" ]; then
  git -C "$base_src" checkout --quiet --detach "$base_sha"
fi
if [ "$(cat "$stamp" 2>/dev/null)" != "$base_sha" ]; then
  echo "== building the base $base_ref ($base_sha) in $base_build"
  cmake -S "$base_src" -B "$base_build" -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
  cmake --build "$base_build" -j "$jobs" --target "${targets[@]}"
  echo "$base_sha" >"$stamp"
fi

echo "== building the current tree in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

# run_one SIDE NAME PROGRAM ARGS...: one pinned run; its output line is shown
# and goes to $log/NAME.SIDE.out (appended), its peak memory in KiB to
# $log/NAME.SIDE.rss.
run_one() {
  local side=$1 name=$2
  shift 2
  if ! taskset -c "$core" /usr/bin/time -v "$@" >"$log/last.out" 2>"$log/last.err"; then
    echo "bench-compare: $name ($side) failed:" >&2
    cat "$log/last.out" "$log/last.err" >&2
    exit 1
  fi
  tail -n 1 "$log/last.out" >>"$log/$name.$side.out"
  echo "   $name $side: $(tail -n 1 "$log/last.out")"
  awk -F': *' '/Maximum resident set size/ {print $2}' "$log/last.err" >>"$log/$name.$side.rss"
}

# field LINE KEY: the value of key=value in a benchmark's output line.
field() { tr ' ' '\n' <<<"$1" | awk -F= -v k="$2" '$1 == k {print $2}'; }

# rate NAME LINE: the benchmark's rate from its output line.
rate() {
  case $1 in
    flow) field "$2" cell_steps_per_second ;;
    wave) field "$2" cells_per_second ;;
    coupled) awk -v s="$(field "$2" steps)" -v t="$(field "$2" seconds)" 'BEGIN {printf "%.4f", (t > 0 ? s / t : 0)}' ;;
  esac
}

report() {
  local name=$1 unit=$2 best_base=0 best_cur=0 side line r
  for side in base current; do
    local best=0
    while IFS= read -r line; do
      r=$(rate "$name" "$line")
      best=$(awk -v a="$best" -v b="$r" 'BEGIN {print (b + 0 > a + 0) ? b : a}')
    done <"$log/$name.$side.out"
    if [ "$side" = base ]; then best_base=$best; else best_cur=$best; fi
  done
  local rss_base rss_cur
  rss_base=$(sort -n "$log/$name.base.rss" | tail -n 1)
  rss_cur=$(sort -n "$log/$name.current.rss" | tail -n 1)
  awk -v n="$name" -v u="$unit" -v b="$best_base" -v c="$best_cur" -v mb="$rss_base" -v mc="$rss_cur" 'BEGIN {
    printf "%-8s best %s: base %.6g  current %.6g  ratio %.3f   peak memory MiB: base %.1f  current %.1f (%+.1f %%)\n",
           n, u, b, c, (b > 0 ? c / b : 0), mb / 1024, mc / 1024, (mb > 0 ? 100 * (mc - mb) / mb : 0)
  }'
  if [ "$name" = flow ]; then
    echo "         outer iterations: base $(field "$(head -n 1 "$log/flow.base.out")" outer_iterations)" \
         " current $(field "$(head -n 1 "$log/flow.current.out")" outer_iterations)"
  fi
}

# shellcheck disable=SC2086  # the flow flags are words
bench_pair() {
  local name=$1 side dir
  for ((k = 1; k <= runs; ++k)); do
    for side in base current; do
      if [ "$side" = base ]; then dir=$base_build; else dir=$build; fi
      case $name in
        flow) run_one "$side" flow "$dir/bench/closed_basin/closed_basin" $flow_args "$steps" ;;
        wave) run_one "$side" wave "$dir/bench/wave_plane_beach/wave_plane_beach" "$wave_records" "$wave_isolv" ;;
        coupled) run_one "$side" coupled "$dir/bench/coupled_beach/coupled_beach" "$coupled_hours" ;;
      esac
    done
  done
}

echo "== $runs runs each, alternately, on core $core: base $base_ref ($(git rev-parse --short "$base_sha")) against the current tree"
for name in flow wave coupled; do
  bench_pair "$name"
done
report flow "cell steps/s"
report wave "cells/s"
report coupled "steps/s"
