"""The closed_basin example's seiche moves and keeps its water.

Reads the water level of the example's solution file (closed_basin_wse.h5)
in the run folder that run_example.sh left. The run starts from
0.1 cos(pi x / L) m on a basin of 100 x 10 cells of 100 m: the first
record is that level (within 1e-4 m at the wall columns), the level at the
west wall swings below 0 within the first half period (Merian's period
2 L / sqrt(g h) is about 34 min at the mean depth of 10 m, records every
15 min), and the mean level over the active cells (cells of equal area, so
the volume) stays within 1e-4 m of its start. Land cells hold -999.
Exit status 77 (skipped) without h5py and numpy.

Usage: closed_basin_seiche.py <run folder>
"""

import os
import sys

try:
    import h5py
    import numpy as np
except ImportError:
    print("no h5py or numpy: skipped")
    sys.exit(77)

NI, NJ, DX, A = 100, 10, 100.0, 0.1


def level_values(f):
    found = []
    f.visititems(lambda name, item: found.append(item) if name.endswith("Water_Elevation/Values") else None)
    if len(found) != 1:
        raise SystemExit(f"expected one Water_Elevation/Values, found {len(found)}")
    return np.array(found[0], dtype=float)


def main():
    with h5py.File(os.path.join(sys.argv[1], "closed_basin_wse.h5"), "r") as f:
        values = level_values(f)
    if values.shape != (9, NI * NJ):
        print(f"unexpected shape {values.shape}: 9 records of {NI * NJ} cells expected")
        return 1
    levels = values.reshape(9, NJ, NI)  # record, j, i (i fastest in the file)
    land = levels[0] < -998.0
    x = (np.arange(NI) + 0.5) * DX
    start = np.broadcast_to(A * np.cos(np.pi * x / (NI * DX)), (NJ, NI))
    failures = 0
    for column in (0, NI - 1):
        error = np.abs(levels[0][:, column] - start[:, column]).max()
        print(f"column {column + 1}: start level off by {error:.2e} m")
        failures += error > 1e-4
    west = levels[:, :, 0].mean(axis=1)
    print("west wall level by record:", " ".join(f"{v:+.4f}" for v in west))
    failures += not (west[1:3].min() < -0.03)
    means = np.array([record[~land].mean() for record in levels])
    drift = np.abs(means - means[0]).max()
    print(f"mean level drift {drift:.2e} m")
    failures += drift > 1e-4
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
