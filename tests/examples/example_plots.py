"""An example's plots, drawn by tools/plot_results.py when make run ran it.

Every line of the example's plot.args draws a map and a time series (and a
profile with --row), or with no results file the mesh (--mesh) and its
depth (--depth); run_example.sh keeps the lines plot_results.py printed
about them in plots.txt. Checks that each line of plot.args drew its map
(or its mesh and depth pictures), titled with the moment its --when names,
and that every picture listed in plots.txt is in the run folder
that run_example.sh left, a PNG picture of a plausible size (matplotlib's
header, width and height read from the IHDR chunk). Exit status 77
(skipped) without h5py, numpy and matplotlib, when the script draws none.

Usage: example_plots.py <run folder> <name>
"""

import os
import struct
import sys

try:
    import h5py  # noqa: F401
    import matplotlib  # noqa: F401
    import numpy  # noqa: F401
except ImportError:
    print("no h5py, numpy or matplotlib: skipped")
    sys.exit(77)


def main():
    run, name = sys.argv[1], sys.argv[2]
    failures = 0
    if not os.path.isfile(os.path.join(run, "plot.args")):
        print(f"{name} has no plot.args: every example draws a picture")
        return 1
    with open(os.path.join(run, "plot.args")) as f:
        calls = [line.split() for line in f if line.split()]
    listed = os.path.join(run, "plots.txt")
    pictures = [line.split(":")[0] for line in open(listed)] if os.path.isfile(listed) else []
    printed = open(listed).read().splitlines() if os.path.isfile(listed) else []
    for words in calls:
        prefix = words[words.index("--out") + 1] if "--out" in words else name
        drawn = [w for w in ("mesh", "depth") if f"--{w}" in words]
        if len(words) > 1 and not words[1].startswith("--"):
            drawn.append("map")
        for kind in drawn:
            if f"{prefix}_{kind}.png" not in pictures:
                print(f"no {kind} drawn for: {' '.join(words)}")
                failures += 1
        # A map said to be at a moment ("high water") is titled so.
        if "--when" in words:
            moment = []
            for w in words[words.index("--when") + 1:]:
                if w.startswith("--"):
                    break
                moment.append(w)
            line = next((l for l in printed if l.startswith(f"{prefix}_map.png:")), "")
            if f"({' '.join(moment)})" not in line:
                print(f"the map of {' '.join(words)} is not titled ({' '.join(moment)}): {line}")
                failures += 1
    for picture in pictures:
        path = os.path.join(run, picture)
        if not os.path.isfile(path):
            print(f"missing: {path}")
            failures += 1
            continue
        with open(path, "rb") as f:
            head = f.read(24)
        width, height = struct.unpack(">II", head[16:24])
        print(f"{path}: {width} x {height}")
        if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR" or not (200 <= width <= 2000 and 100 <= height <= 2000):
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
