"""The estuary_mesh example: the salt intrusion moves up the estuary on the
flood and back on the ebb.

Reads the run folder that run_example.sh left: the mesh (estuary.2dm), the
salinity, level and current of every node every quarter hour
(estuary_mesh_salt.h5, _wse.h5, _vel.h5). Along the estuary's axis (the
nodes 400 m from its south side, wet at every tide) the intrusion length
L(t) is the distance from the mouth at which the salinity first falls to
10 ppt. After the ramp and a first tide (from 15.42 h on):
- L rises while the current in the middle of the estuary runs up it (the
  flood) and falls while it runs down (the ebb): the rate of L and that
  current are correlated by more than 0.8;
- L at each high water (the mouth's level at its largest) lies more than
  1 km above L at the low water before it, and L at the next low water
  falls back below it;
- every salinity lies between the river's 0 and the sea's 35 ppt (within
  0.01), salt entering only from the sea and the start field.
Exit status 77 (skipped) without numpy or h5py.

Usage: estuary_mesh_salt.py <run folder>
"""

import os
import sys

try:
    import h5py
    import numpy as np
except ImportError:
    print("no numpy or h5py: skipped")
    sys.exit(77)

AXIS_Y = 400.0
ISOHALINE = 10.0
FROM_HOURS = 15.42


def nodes(mesh):
    xy = {}
    with open(mesh) as f:
        for line in f:
            w = line.split()
            if w and w[0] == "ND":
                xy[int(w[1])] = (float(w[2]), float(w[3]))
    n = max(xy)
    return np.array([xy[k] for k in range(1, n + 1)])


def field(folder, name, dataset):
    with h5py.File(os.path.join(folder, name), "r") as f:
        g = f["Simulation/" + dataset]
        return g["Times"][()], g["Values"][()]


def intrusion(x, s):
    """Distance from the mouth at which s (along x) first falls to the isohaline."""
    for k in range(1, len(x)):
        if s[k - 1] >= ISOHALINE > s[k]:
            return x[k - 1] + (x[k] - x[k - 1]) * (s[k - 1] - ISOHALINE) / (s[k - 1] - s[k])
    return x[0] if s[0] < ISOHALINE else x[-1]


def main(folder):
    xy = nodes(os.path.join(folder, "estuary.2dm"))
    axis = np.nonzero(np.abs(xy[:, 1] - AXIS_Y) < 1e-6)[0]
    axis = axis[np.argsort(xy[axis, 0])]
    ax = xy[axis, 0]
    mouth = axis[0]
    middle = axis[np.argmin(np.abs(ax - 7500.0))]

    t, sal = field(folder, "estuary_mesh_salt.h5", "Salinity")
    tw, eta = field(folder, "estuary_mesh_wse.h5", "Water_Elevation")
    tv, vel = field(folder, "estuary_mesh_vel.h5", "Current_Velocity")
    ok = True
    if not (np.allclose(t, tw) and np.allclose(t, tv)):
        print("the files' times differ")
        return 1

    wet = sal != -999.0
    lo, hi = sal[wet].min(), sal[wet].max()
    print(f"salinity {lo:.3f} to {hi:.3f} ppt")
    if lo < -0.01 or hi > 35.01:
        print("salinity outside 0 to 35 ppt")
        ok = False

    length = np.array([intrusion(ax, sal[r, axis]) for r in range(len(t))])
    u_mid = vel[:, middle, 0]
    later = t >= FROM_HOURS
    rate = np.gradient(length, t)
    corr = np.corrcoef(rate[later], u_mid[later])[0, 1]
    print(f"intrusion length from {length[later].min():.0f} to {length[later].max():.0f} m; "
          f"correlation of its rate with the current up the estuary {corr:.3f} (above 0.8)")
    ok = ok and corr > 0.8

    # High and low waters at the mouth after the first tide.
    level = eta[:, mouth]
    inner = np.arange(1, len(t) - 1)
    highs = [r for r in inner if later[r] and level[r] >= level[r - 1] and level[r] > level[r + 1]]
    lows = [r for r in inner if later[r] and level[r] <= level[r - 1] and level[r] < level[r + 1]]
    rises = 0
    for h in highs:
        before = [r for r in lows if r < h]
        after = [r for r in lows if r > h]
        if not before:
            continue
        up = length[h] - length[before[-1]]
        line = (f"low water {t[before[-1]]:.2f} h: L = {length[before[-1]]:.0f} m; "
                f"high water {t[h]:.2f} h: L = {length[h]:.0f} m (up {up:.0f} m)")
        good = up > 1000.0
        if after:
            back = length[h] - length[after[0]]
            line += f"; low water {t[after[0]]:.2f} h: L = {length[after[0]]:.0f} m (back {back:.0f} m)"
            good = good and back > 0.0
        print(line)
        rises += 1
        ok = ok and good
    if rises < 1:
        print("no high water after a low water in the run")
        ok = False
    print("passed" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
