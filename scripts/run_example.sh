#!/usr/bin/env bash
# Runs one folder of examples/ as a modeller would: copies it into a fresh
# run folder, makes its grid there from grid.args (or its triangle mesh
# from mesh.args, when it has one) with the fixture tool, and runs xur on
# its card file with no console input. A wave-only example has a .sim file
# instead of a card file; its depth and spectrum files are made from
# case.args by make_wave_case. An example with
# a continuation.txt holds a second card file, the one that file names: it
# runs after the first, in the same folder, and continues from the hot
# start the first run wrote (its console goes to console_continued.txt).
# Succeeds when every run exits with status 0 after "  END OF SIMULATION",
# the card reader knew every card of the example, and every file that
# outputs.txt names (when there is one) was written.
# Each line of plot.args (when there is one) is one call of
# tools/plot_results.py, given --out <example> unless the line names its
# own; the lines the script prints about its pictures go to plots.txt.
#
# Usage: run_example.sh <example folder> <build folder> <run folder>
# The run folder is removed and made anew; the example folder is only read.
set -euo pipefail
tools=$(cd "$(dirname "$0")/../tools" && pwd)

if [ $# -ne 3 ]; then
  echo "usage: $0 <example folder> <build folder> <run folder>" >&2
  exit 2
fi
if [ ! -d "$1" ]; then
  # A name that is no folder of examples/ (make run EXAMPLE=...): list them.
  echo "No example $(basename "$1"); the examples are:" >&2
  for d in "$(dirname "$1")"/*/; do echo "  $(basename "$d")" >&2; done
  exit 2
fi
example=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
run=$3
name=$(basename "$example")

continued=""
if [ -f "$example/continuation.txt" ]; then
  read -r continued < "$example/continuation.txt" || true
  if [ ! -f "$example/$continued" ]; then
    echo "$name: continuation.txt names no card file of the example: $continued" >&2
    exit 2
  fi
fi
shopt -s nullglob
cards=()
for c in "$example"/*.xrcards; do
  if [ "$(basename "$c")" != "$continued" ]; then cards+=("$c"); fi
done
sims=("$example"/*.sim)
shopt -u nullglob
if [ ${#cards[@]} -eq 1 ]; then
  input=$(basename "${cards[0]}")
elif [ ${#cards[@]} -eq 0 ] && [ ${#sims[@]} -eq 1 ]; then
  input=$(basename "${sims[0]}")
else
  echo "$name: an example holds exactly one .xrcards file (besides the one continuation.txt names)," \
       "or no card file and one .sim file" >&2
  exit 2
fi

rm -rf "$run"
mkdir -p "$run"
cp -r "$example"/. "$run"/
cd "$run"

if [ -f grid.args ]; then
  # The words of grid.args, one or more a line.
  read -r -d '' -a words < grid.args || true
  "$build"/tools/make_cartesian_grid/make_cartesian_grid "${words[@]}"
fi

if [ -f mesh.args ]; then
  # The words of the mesh form of the same tool (mesh=NAME.2dm ...).
  read -r -d '' -a words < mesh.args || true
  "$build"/tools/make_cartesian_grid/make_cartesian_grid "${words[@]}"
fi

if [ -f case.args ]; then
  read -r -d '' -a words < case.args || true
  "$build"/tools/make_wave_case/make_wave_case "${words[@]}"
fi

# Runs xur on a card or simulation file, its console copied into a file.
run_xur() {
  local input=$1 console=$2 status=0
  "$build"/apps/xur "$input" </dev/null | tee "$console" || status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "$name: xur $input exited with status $status" >&2
    exit 1
  fi
  if ! grep -qx '  END OF SIMULATION' "$console"; then
    echo "$name: the run of $input did not reach the end of the simulation" >&2
    exit 1
  fi
  # The card reader reports a card that no module reads as "<CARD> not found".
  if grep -E '^[^ ]+ not found$' "$console" >&2; then
    echo "$name: $input has cards that the model does not read" >&2
    exit 1
  fi
}

run_xur "$input" console.txt
if [ -n "$continued" ]; then
  if [ ! -s Hot_Start.h5 ]; then
    echo "$name: the first run wrote no hot start (Hot_Start.h5) to continue from" >&2
    exit 1
  fi
  run_xur "$continued" console_continued.txt
fi
if [ -f outputs.txt ]; then
  while read -r out; do
    if [ -n "$out" ] && [ ! -s "$out" ]; then
      echo "$name: the run did not write $out" >&2
      exit 1
    fi
  done < outputs.txt
fi
# The pictures of plot.args, drawn by tools/plot_results.py (Debian's
# python3 with h5py, numpy and matplotlib).
plots=0
if [ -f plot.args ]; then
  if /usr/bin/python3 -c "import h5py, numpy, matplotlib" 2>/dev/null; then
    : > plots.txt
    while read -r -a words || [ ${#words[@]} -gt 0 ]; do
      if [ ${#words[@]} -eq 0 ]; then continue; fi
      out=(--out "$name")
      for w in "${words[@]}"; do
        if [ "$w" = "--out" ]; then out=(); fi
      done
      /usr/bin/python3 "$tools"/plot_results.py "${words[@]}" "${out[@]}" | tee -a plots.txt
    done < plot.args
    plots=1
  else
    echo "$name: no plots: /usr/bin/python3 lacks h5py, numpy or matplotlib (scripts/install-deps.sh)"
  fi
fi
echo
echo "$name: the run's files are in $(pwd):"
echo "  console.txt (the console), XUR_DIAG.txt (the diagnostic file)"
if [ -n "$continued" ]; then echo "  console_continued.txt (the console of $continued)"; fi
if [ -f outputs.txt ]; then
  while read -r out; do
    if [ -n "$out" ]; then echo "  $out"; fi
  done < outputs.txt
fi
if [ "$plots" -eq 1 ]; then
  while read -r line; do echo "  ${line%%:*} (a picture)"; done < plots.txt
fi
