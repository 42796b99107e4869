#!/usr/bin/python3
"""Plots a scalar field of a XUR solution file on its Cartesian grid.

Usage: plot_results.py GRID_FILE SOLUTION_FILE [--dataset NAME] [--time HOURS]
                       [--cell N] [--out PREFIX]

Writes two pictures:
  PREFIX_map.png     the field over the grid at the record nearest to
                     --time (hours; the last record by default), land and
                     dry cells (-999) left blank;
  PREFIX_series.png  the field's time series at cell N (1-based, i fastest,
                     as in the files; by default the first active cell).
--dataset names the dataset under the solution file's simulation group
(Water_Elevation by default). PREFIX defaults to the solution file's name
without ".h5". A solution dataset holds Values (time x cells), Times (hours)
and the per-record Mins and Maxs; the grid file holds the cells' far edges
(Grid/CoordsI along i, Grid/CoordsJ along j, from 0) and Grid/CellTypes
(0 land). Needs Debian's python3 with h5py, numpy and matplotlib.
"""

import argparse
import sys

import h5py
import numpy as np

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

NULL = -999.0


def find_dataset(f, name):
    """The one group named `name` that holds Values and Times."""
    found = []

    def visit(path, item):
        if isinstance(item, h5py.Group) and path.split("/")[-1] == name and "Values" in item and "Times" in item:
            found.append(item)

    f.visititems(visit)
    if len(found) != 1:
        raise SystemExit(f"{f.filename}: {len(found)} datasets named {name} (one expected)")
    return found[0]


def main(argv):
    p = argparse.ArgumentParser(description="Level map and time series of a XUR solution file.")
    p.add_argument("grid")
    p.add_argument("solution")
    p.add_argument("--dataset", default="Water_Elevation")
    p.add_argument("--time", type=float, default=None, help="hours; the last record by default")
    p.add_argument("--cell", type=int, default=None, help="1-based, i fastest; the first active cell by default")
    p.add_argument("--out", default=None)
    a = p.parse_args(argv)
    prefix = a.out or (a.solution[:-3] if a.solution.endswith(".h5") else a.solution)

    with h5py.File(a.grid, "r") as g:
        edges_i = np.concatenate(([0.0], np.array(g["Grid/CoordsI"], dtype=float)))
        edges_j = np.concatenate(([0.0], np.array(g["Grid/CoordsJ"], dtype=float)))
        types = np.array(g["Grid/CellTypes"]).ravel()
    ni, nj = len(edges_i) - 1, len(edges_j) - 1
    with h5py.File(a.solution, "r") as f:
        d = find_dataset(f, a.dataset)
        values = np.array(d["Values"], dtype=float)
        times = np.array(d["Times"], dtype=float)
    if values.ndim != 2 or values.shape[1] != ni * nj:
        raise SystemExit(f"{a.dataset}: {values.shape} values for a grid of {ni} x {nj} cells (scalar datasets only)")

    record = len(times) - 1 if a.time is None else int(np.argmin(np.abs(times - a.time)))
    field = np.ma.masked_less_equal(values[record].reshape(nj, ni), NULL + 1.0)
    fig, ax = plt.subplots(figsize=(10, 4))
    mesh = ax.pcolormesh(edges_i, edges_j, field, cmap="RdBu_r", shading="flat")
    fig.colorbar(mesh, ax=ax, label=a.dataset)
    # True proportions, unless the grid is so long and narrow that they
    # would leave a sliver (a channel, a long basin): then fill the frame.
    ax.set_aspect("equal" if (edges_i[-1] / edges_j[-1]) <= 8.0 and (edges_j[-1] / edges_i[-1]) <= 8.0 else "auto")
    ax.set_xlabel("x (m)")
    ax.set_ylabel("y (m)")
    ax.set_title(f"{a.dataset} at {times[record]:.3f} h")
    fig.savefig(prefix + "_map.png", dpi=100, bbox_inches="tight")
    plt.close(fig)

    cell = a.cell if a.cell is not None else int(np.argmax(types != 0)) + 1
    if not 1 <= cell <= ni * nj:
        raise SystemExit(f"--cell {cell}: the grid has {ni * nj} cells")
    series = np.ma.masked_less_equal(values[:, cell - 1], NULL + 1.0)
    fig, ax = plt.subplots(figsize=(8, 3))
    ax.plot(times, series, marker=".")
    ax.set_xlabel("time (h)")
    ax.set_ylabel(a.dataset)
    i, j = (cell - 1) % ni + 1, (cell - 1) // ni + 1
    ax.set_title(f"{a.dataset} at cell {cell} (i={i}, j={j})")
    fig.savefig(prefix + "_series.png", dpi=100, bbox_inches="tight")
    plt.close(fig)

    print(f"{prefix}_map.png: record {record + 1} of {len(times)}, {times[record]:.3f} h, "
          f"{field.min():.4f} to {field.max():.4f}")
    print(f"{prefix}_series.png: cell {cell} (i={i}, j={j}), {series.min():.4f} to {series.max():.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
