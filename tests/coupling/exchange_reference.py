"""Independent placement of a flow grid and a wave grid, for the exchange
tests.

The flow grid is ni x nj square cells of side dx in its own frame, placed
in horizontal coordinates by its origin and the angle the grid module keeps
(360 minus the GRID_ANGLE card); the wave grid is wni x wnj square cells of
side wd placed by its origin and azimuth. Both frames map their point
(u, v) to (x0 + u cos a - v sin a, y0 + u sin a + v cos a). Cell and wave
point positions are the cell centres.

For the linear field f = 2 + 0.001 X - 0.002 Y it prints, in double
precision:
  W i j X Y f inside col row d string dghost
      a wave point; inside: 1 within the hull of the flow centres; outside
      it, the nearest flow centre (col, row), its distance d, 1 when that
      cell is on the west column (the boundary string), and the distance
      dghost to the nearest ghost centre (one cell beyond each outer face)
  F col row X Y f kind i j d
      a flow cell; kind 4 among four wave points, 1 within half a wave cell
      of the outer points (i, j that point), 0 outside (i, j the nearest
      point of the outer rows and columns at distance d)

Usage: exchange_reference.py fx0 fy0 card_angle ni nj dx wx0 wy0 azimuth wni wnj wd
"""

import sys

import numpy as np


def frame(x0, y0, deg):
    a = np.radians(deg)
    c, s = np.cos(a), np.sin(a)

    def to_world(u, v):
        return x0 + u * c - v * s, y0 + u * s + v * c

    def to_frame(X, Y):
        return (X - x0) * c + (Y - y0) * s, -(X - x0) * s + (Y - y0) * c

    return to_world, to_frame


def f(X, Y):
    return 2.0 + 0.001 * X - 0.002 * Y


def main():
    a = [float(v) for v in sys.argv[1:]]
    fx0, fy0, card, ni, nj, dx, wx0, wy0, az, wni, wnj, wd = a
    ni, nj, wni, wnj = int(ni), int(nj), int(wni), int(wnj)
    fw, ff = frame(fx0, fy0, 360.0 - card)
    ww, wf = frame(wx0, wy0, az)

    cols, rows = np.meshgrid(np.arange(1, ni + 1), np.arange(1, nj + 1), indexing="ij")
    cu = (cols - 0.5) * dx
    cv = (rows - 0.5) * dx
    ghosts = []
    for c in range(1, ni + 1):
        ghosts += [((c - 0.5) * dx, -0.5 * dx), ((c - 0.5) * dx, (nj + 0.5) * dx)]
    for r in range(1, nj + 1):
        ghosts += [(-0.5 * dx, (r - 0.5) * dx), ((ni + 0.5) * dx, (r - 0.5) * dx)]
    ghosts = np.array(ghosts)

    for i in range(1, wni + 1):
        for j in range(1, wnj + 1):
            X, Y = ww((i - 0.5) * wd, (j - 0.5) * wd)
            s, t = ff(X, Y)
            inside = 0.5 * dx <= s <= (ni - 0.5) * dx and 0.5 * dx <= t <= (nj - 0.5) * dx
            d = np.hypot(cu - s, cv - t)
            k = np.unravel_index(np.argmin(d), d.shape)
            dg = np.min(np.hypot(ghosts[:, 0] - s, ghosts[:, 1] - t))
            print("W", i, j, repr(X), repr(Y), repr(f(X, Y)), int(inside), k[0] + 1, k[1] + 1, repr(d[k]),
                  int(k[0] == 0), repr(dg))

    pu = (np.arange(1, wni + 1) - 0.5) * wd
    pv = (np.arange(1, wnj + 1) - 0.5) * wd
    perimeter = [(i, j) for i in range(1, wni + 1) for j in range(1, wnj + 1)
                 if i in (1, wni) or j in (1, wnj)]
    for c in range(1, ni + 1):
        for r in range(1, nj + 1):
            X, Y = fw((c - 0.5) * dx, (r - 0.5) * dx)
            u, v = wf(X, Y)
            if pu[0] <= u <= pu[-1] and pv[0] <= v <= pv[-1]:
                print("F", c, r, repr(X), repr(Y), repr(f(X, Y)), 4, 0, 0, 0.0)
            elif 0.0 <= u <= wni * wd and 0.0 <= v <= wnj * wd:
                i = min(int(u // wd) + 1, wni)
                j = min(int(v // wd) + 1, wnj)
                print("F", c, r, repr(X), repr(Y), repr(f(X, Y)), 1, i, j, 0.0)
            else:
                dist = [np.hypot(u - pu[i - 1], v - pv[j - 1]) for i, j in perimeter]
                m = int(np.argmin(dist))
                i, j = perimeter[m]
                print("F", c, r, repr(X), repr(Y), repr(f(X, Y)), 0, i, j, repr(dist[m]))


main()
