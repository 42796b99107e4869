"""The closed_basin example's seiche: its start, its period and its water.

Reads the water level of the example's solution file (closed_basin_wse.h5)
in the run folder that run_example.sh left. The run starts from
0.1 cos(pi x / L) m on a basin of 100 x 10 cells of 400 m by 100 m, the bed
sloping from 8 m to 12 m along x, with 5 x 4 land cells in the middle:
- the first record is that level (within 1e-4 m at the wall columns);
- the period of the level at the west wall, from its zero crossings in the
  quarter-hour records, is within 2 % of the period of the gravest mode of
  the linear long-wave equation d/dx(g h b d(eta)/dx) + w^2 b eta = 0 on
  the same cells (width b narrowed by the land block), solved here as a
  symmetric eigenproblem; Merian's 2 L / sqrt(g h) for the open basin is
  printed beside it;
- the mean level over the active cells (cells of equal area, so the
  volume) stays within 1e-4 m of its start. Land cells hold -999.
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

NI, NJ, DX, DY, A = 100, 10, 400.0, 100.0, 0.1
DEPTH_WEST, SLOPE = 8.0, 0.0001
LAND_I, LAND_J = (48, 52), (4, 7)  # 1-based, inclusive
G = 9.81


def level_dataset(f):
    found = []
    f.visititems(lambda name, item: found.append(name) if name.endswith("Water_Elevation/Values") else None)
    if len(found) != 1:
        raise SystemExit(f"expected one Water_Elevation/Values, found {len(found)}")
    group = found[0].rsplit("/", 1)[0]
    return np.array(f[group + "/Values"], dtype=float), np.array(f[group + "/Times"], dtype=float)


def gravest_period_hours():
    """The gravest mode of the width-averaged basin, by finite volumes on its cells."""
    width = np.full(NI, NJ * DY)
    width[LAND_I[0] - 1:LAND_I[1]] -= (LAND_J[1] - LAND_J[0] + 1) * DY
    face_depth = DEPTH_WEST + SLOPE * DX * np.arange(1, NI)
    face_width = np.minimum(width[:-1], width[1:])
    stiffness = np.zeros((NI, NI))
    for k in range(NI - 1):
        c = G * face_depth[k] * face_width[k] / DX
        stiffness[k, k] += c
        stiffness[k + 1, k + 1] += c
        stiffness[k, k + 1] -= c
        stiffness[k + 1, k] -= c
    mass = width * DX
    omega2 = np.sort(np.linalg.eigvalsh(stiffness / np.sqrt(np.outer(mass, mass))))
    return 2.0 * np.pi / np.sqrt(omega2[1]) / 3600.0  # omega2[0] is the still level


def zero_crossings(t, y):
    return np.array([t[k] + (t[k + 1] - t[k]) * y[k] / (y[k] - y[k + 1])
                     for k in range(len(y) - 1) if y[k] * y[k + 1] < 0.0])


def main():
    with h5py.File(os.path.join(sys.argv[1], "closed_basin_wse.h5"), "r") as f:
        values, times = level_dataset(f)
    if values.shape[1] != NI * NJ or values.shape[0] < 20:
        print(f"unexpected shape {values.shape}: at least 20 records of {NI * NJ} cells expected")
        return 1
    levels = values.reshape(-1, NJ, NI)  # record, j, i (i fastest in the file)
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
    zeros = zero_crossings(times, west)
    expected = gravest_period_hours()
    mean_depth = DEPTH_WEST + SLOPE * NI * DX / 2.0
    merian = 2.0 * NI * DX / np.sqrt(G * mean_depth) / 3600.0
    if len(zeros) < 3:
        print(f"only {len(zeros)} zero crossings of the west wall level")
        failures += 1
    else:
        period = 2.0 * (zeros[-1] - zeros[0]) / (len(zeros) - 1)
        print(f"seiche period {period:.3f} h from {len(zeros)} zero crossings; gravest mode of the basin "
              f"{expected:.3f} h ({100.0 * (period / expected - 1.0):+.2f} %); Merian without the land block "
              f"{merian:.3f} h")
        failures += abs(period / expected - 1.0) > 0.02

    means = np.array([record[~land].mean() for record in levels])
    drift = np.abs(means - means[0]).max()
    print(f"mean level drift {drift:.2e} m")
    failures += drift > 1e-4
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
