"""The groyne_beach example: the longshore current and the sediment budget.

Reads the run folder that run_example.sh left. The waves travel 30 degrees
off the shore-normal toward +y (north), so that they drive a current along
the shore in the surf zone toward +y, on both sides of the groyne (land
cells of row 15):
- in the last record of groyne_beach_vel.h5, the mean alongshore current
  (the y component) over the wet cells between 300 m and 480 m from the
  offshore edge (the surf zone, the still-water line at 500 m) runs toward
  +y, at least 0.05 m/s, in the rows south of the groyne (3 to 12) and in
  the rows north of it (18 to 28); dry and land cells hold -999;
- the last cumulative line of the sediment budget on the console
  (console.txt) shows sand eroded and a balance within 0.01 % of the
  erosion: the budget of the open beach closes.
Exit status 77 (skipped) without h5py and numpy.

Usage: groyne_beach_current.py <run folder>
"""

import os
import sys

try:
    import h5py
    import numpy as np
except ImportError:
    print("no h5py or numpy: skipped")
    sys.exit(77)

SURF = (300.0, 480.0)  # m from the offshore edge
SOUTH, NORTH = (3, 12), (18, 28)  # rows, 1-based, inclusive


def main(folder):
    failures = []
    with h5py.File(os.path.join(folder, "groyne_beach_grid.h5"), "r") as g:
        edges_i = np.concatenate(([0.0], np.array(g["Grid/CoordsI"], dtype=float)))
        nj = len(g["Grid/CoordsJ"])
    ni = len(edges_i) - 1
    xc = 0.5 * (edges_i[:-1] + edges_i[1:])
    with h5py.File(os.path.join(folder, "groyne_beach_vel.h5"), "r") as f:
        d = f["Simulation/Current_Velocity"]
        times = np.array(d["Times"], dtype=float)
        vel = np.array(d["Values"], dtype=float)[-1].reshape(nj, ni, 2)
    v = np.ma.masked_less_equal(vel[..., 1], -998.0)
    surf = (xc >= SURF[0]) & (xc <= SURF[1])
    for side, (j0, j1) in (("south", SOUTH), ("north", NORTH)):
        mean = float(v[j0 - 1:j1, surf].mean())
        print(f"mean alongshore current {side} of the groyne at {times[-1]:g} h: {mean:.3f} m/s")
        if not mean >= 0.05:
            failures.append(f"the current {side} of the groyne runs at {mean:.3f} m/s, not toward +y")

    cumulative = None
    with open(os.path.join(folder, "console.txt")) as f:
        for line in f:
            if line.startswith(" Cumulative  "):
                cumulative = line
    if cumulative is None:
        failures.append("no sediment budget on the console")
    else:
        storage, efflux, erosion, deposition, balance, dried = (float(w) for w in cumulative[11:].split())
        print(f"budget since the start (m^3): storage {storage:g}, net efflux {efflux:g}, erosion {erosion:g}, "
              f"deposition {deposition:g}, balance {balance:g}, dried {dried:g}")
        if not erosion < 0.0 or not abs(balance) <= 1e-4 * abs(erosion):
            failures.append(f"the budget does not close: {cumulative.strip()}")

    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1]))
