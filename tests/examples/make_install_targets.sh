#!/usr/bin/env bash
# `make install` builds what it copies, as `make run` does: the program and
# the tools, never the whole build with its test programs. Reads the
# commands that `make -n install` would run (nothing is run or written).
# Usage: make_install_targets.sh <source folder>
set -euo pipefail
commands=$(make -n -C "$1" --no-print-directory install BUILD=/nonexistent/build PREFIX=/nonexistent/prefix)
builds=$(grep -E 'cmake --build' <<< "$commands" || true)
if [ -z "$builds" ]; then
  echo "make install builds nothing:"; echo "$commands"; exit 1
fi
status=0
while read -r line; do
  if [[ "$line" != *"--target "* ]]; then
    echo "make install builds every target (the test programs with them): $line"; status=1; continue
  fi
  for t in ${line#*--target }; do
    case "$t" in
      xur|make_cartesian_grid|make_wave_case|tidal_factors) ;;
      *) echo "make install builds $t, which it does not install"; status=1 ;;
    esac
  done
done <<< "$builds"
exit $status
