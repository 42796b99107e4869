"""An example's plots, drawn by tools/plot_results.py when make run ran it.

Checks that <name>_map.png and <name>_series.png in the run folder that
run_example.sh left are PNG pictures of a plausible size (matplotlib's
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
    for kind in ("map", "series"):
        path = os.path.join(run, f"{name}_{kind}.png")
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
