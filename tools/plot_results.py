#!/usr/bin/python3
"""Plots a scalar field of a XUR run on its grid: Cartesian, telescoping,
an unstructured mesh, or the wave model's grid.

Usage: plot_results.py GRID RESULTS [--dataset NAME] [--time HOURS]
                       [--cell N] [--row J] [--out PREFIX]

GRID tells the kind of grid by its name:
  *.h5             a Cartesian grid file (Grid/CoordsI, Grid/CoordsJ: the
                   cells' far edges from 0; Grid/CellTypes, 0 land);
  *.tel            a telescoping grid (one cell a record: centre, size,
                   neighbours, depth; -999 an inactive record);
  *.2dm, fort.14   an unstructured mesh (its nodes and its cells);
  *.dep            the wave model's depth file (ni nj dx [dy]; negative
                   depths are land).
RESULTS is a model data file (a solution file of the flow model, or the
wave model's <name>_out.h5), whose dataset NAME holds Values (records x
cells: one value per grid cell with i fastest, per telescoping record, or
per mesh node), Times and the units in its attributes; or, on a wave grid,
the wave model's field file (wavfld: per record a label line and the
Height, Period and Direction blocks, rows from j = nj down).

Writes:
  PREFIX_map.png     the field at the record nearest to --time (hours; the
                     last record by default); land, dry and inactive cells
                     (-999) left blank; a mesh's cells coloured by the mean
                     of their nodes;
  PREFIX_series.png  the field's time series at cell N (1-based, the
                     column of Values; by default the first that holds a
                     value);
  PREFIX_profile.png with --row J (Cartesian and wave grids): the field
                     along row J at the record of the map.
Each picture's line on standard output gives the data range it shows (and
for the map the colour bar's). Levels and other signed fields get a colour
map centred on zero; depths, speeds, wave heights and other one-sided
fields one from their least to their greatest value. Axes and colour bars
carry the files' units. --dataset defaults to Water_Elevation (Height in a
wave file); PREFIX to the results file's name without its extension.
Needs Debian's python3 with h5py, numpy and matplotlib.
"""

import argparse
import os
import re
import sys

import h5py
import numpy as np

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import PolyCollection  # noqa: E402

NULL = -999.0

# Units of fields whose files say "none" or nothing: the wave model's data
# and field files.
KNOWN_UNITS = {"Height": "m", "Period": "s", "Direction": "deg", "Wave_Height": "m", "Wave_Period": "s"}
# Fields whose sign means something: a level, its change, a pressure.
SIGNED = re.compile(r"Elevation|Level|Setup|Set_up|Change|Pressure|Residual")


def text(value):
    if isinstance(value, bytes):
        return value.decode(errors="replace").strip()
    if isinstance(value, np.ndarray):
        return text(value.ravel()[0]) if value.size else ""
    return str(value).strip()


# ----- grids: each gives how to draw one record of Values ---------------


class Rectilinear:
    """Cells between edges along x and y, values i fastest from j = 1."""

    def __init__(self, edges_i, edges_j, land=None):
        self.edges_i, self.edges_j = edges_i, edges_j
        self.ni, self.nj = len(edges_i) - 1, len(edges_j) - 1
        self.size = self.ni * self.nj
        self.land = land  # True where the cell is land (wave grids)

    def draw(self, ax, field, **kw):
        f = np.ma.masked_array(field.reshape(self.nj, self.ni))
        if self.land is not None:
            f = np.ma.masked_where(self.land, f)
        return ax.pcolormesh(self.edges_i, self.edges_j, f, shading="flat", **kw)

    def extent(self):
        return self.edges_i[0], self.edges_i[-1], self.edges_j[0], self.edges_j[-1]

    def row(self, field, j):
        if not 1 <= j <= self.nj:
            raise SystemExit(f"--row {j}: the grid has {self.nj} rows")
        centres = 0.5 * (self.edges_i[:-1] + self.edges_i[1:])
        values = np.ma.masked_array(field.reshape(self.nj, self.ni)[j - 1])
        if self.land is not None:
            values = np.ma.masked_where(self.land[j - 1], values)
        return centres, values

    def where(self, n):
        return f"(i={(n - 1) % self.ni + 1}, j={(n - 1) // self.ni + 1})"

    def cell_values(self, field):
        return field

    def masked(self, values):
        """Values of one record with land and null cells masked."""
        v = np.ma.masked_less_equal(values, NULL + 1.0)
        if self.land is not None:
            v = np.ma.masked_where(self.land.ravel(), v)
        return v


class Cells:
    """Cells as polygons; Values hold one value per polygon (telescoping
    records) or per node (meshes: a cell takes the mean of its nodes)."""

    def __init__(self, polygons, size, nodes_of=None):
        self.polygons = polygons
        self.size = size
        self.nodes_of = nodes_of  # per polygon its 0-based nodes, or None
        xy = np.concatenate(polygons)
        self.box = xy[:, 0].min(), xy[:, 0].max(), xy[:, 1].min(), xy[:, 1].max()

    def cell_values(self, field):
        if self.nodes_of is None:
            return field
        out = np.ma.masked_all(len(self.polygons))
        for c, nodes in enumerate(self.nodes_of):
            v = field[nodes]
            if v.count():
                out[c] = v.mean()
        return out

    def draw(self, ax, field, cmap, norm):
        coll = PolyCollection(self.polygons, cmap=cmap, norm=norm, edgecolors="face", linewidths=0.2)
        values = self.cell_values(field)
        keep = ~np.ma.getmaskarray(values)
        coll.set_verts([p for p, k in zip(self.polygons, keep) if k])
        coll.set_array(np.asarray(values[keep], dtype=float))
        ax.add_collection(coll)
        ax.set_xlim(self.box[0], self.box[1])
        ax.set_ylim(self.box[2], self.box[3])
        return coll

    def extent(self):
        return self.box

    def where(self, n):
        return ""

    def masked(self, values):
        return np.ma.masked_less_equal(values, NULL + 1.0)


def cartesian_grid(path):
    with h5py.File(path, "r") as g:
        edges_i = np.concatenate(([0.0], np.array(g["Grid/CoordsI"], dtype=float)))
        edges_j = np.concatenate(([0.0], np.array(g["Grid/CoordsJ"], dtype=float)))
    return Rectilinear(edges_i, edges_j)


def telescoping_grid(path):
    with open(path) as f:
        f.readline()
        head = f.readline().split()
        words = f.read().split()
    n = int(head[3])
    if len(words) < 14 * n:
        raise SystemExit(f"{path}: {len(words) // 14} cell records, {n} announced")
    rec = np.array(words[: 14 * n], dtype=float).reshape(n, 14)
    # Inactive records hold -999 in the results and are left blank.
    polygons = [np.array([[x - dx / 2, y - dy / 2], [x + dx / 2, y - dy / 2], [x + dx / 2, y + dy / 2],
                          [x - dx / 2, y + dy / 2]]) for x, y, dx, dy in rec[:, 1:5]]
    return Cells(polygons, n)


def mesh_2dm(path):
    nodes, cells = [], []
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "ND":
                nodes.append((int(w[1]), float(w[2]), float(w[3])))
            elif w[0] == "E3T":
                cells.append([int(v) for v in w[2:5]])
            elif w[0] == "E4Q":
                cells.append([int(v) for v in w[2:6]])
    return mesh(path, np.array([(x, y) for _, x, y in nodes]), cells)


def mesh_fort14(path):
    with open(path) as f:
        f.readline()
        ne, nn = (int(v) for v in f.readline().split()[:2])
        xy = np.array([[float(v) for v in f.readline().split()[1:3]] for _ in range(nn)])
        cells = []
        for _ in range(ne):
            w = f.readline().split()
            cells.append([int(v) for v in w[2:2 + int(w[1])]])
    return mesh(path, xy, cells)


def mesh(path, xy, cells):
    nodes_of = []
    for c in cells:
        if min(c) < 1 or max(c) > len(xy):
            raise SystemExit(f"{path}: a cell names node {max(c) if max(c) > len(xy) else min(c)} of {len(xy)}")
        nodes_of.append(np.array(c) - 1)
    return Cells([xy[n] for n in nodes_of], len(xy), nodes_of)


def wave_grid(path):
    with open(path) as f:
        head = f.readline().split()
        words = f.read().split()
    ni, nj, dx = int(head[0]), int(head[1]), float(head[2])
    dy = float(head[3]) if len(head) > 3 else 0.0
    depth = np.array(words[: ni * nj], dtype=float).reshape(nj, ni)[::-1]  # rows from j = nj down
    if dy == 999.0:
        sizes = np.array(words[ni * nj: ni * nj + ni + nj], dtype=float)
        widths, heights = sizes[:ni], sizes[ni:]
    else:
        widths, heights = np.full(ni, dx), np.full(nj, dy if dy > 0.0 else dx)
    edges_i = np.concatenate(([0.0], np.cumsum(widths)))
    edges_j = np.concatenate(([0.0], np.cumsum(heights)))
    return Rectilinear(edges_i, edges_j, land=depth < 0.0)


def read_grid(path):
    name = os.path.basename(path).lower()
    if name.endswith(".h5"):
        return cartesian_grid(path)
    if name.endswith(".tel"):
        return telescoping_grid(path)
    if name.endswith(".2dm"):
        return mesh_2dm(path)
    if name.endswith(".14") or name.startswith("fort.14"):
        return mesh_fort14(path)
    if name.endswith(".dep"):
        return wave_grid(path)
    raise SystemExit(f"{path}: not a grid this script knows (.h5, .tel, .2dm, fort.14, .dep)")


# ----- results ----------------------------------------------------------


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


def read_model_data(path, name):
    """Values (records x cells), times, field unit and time unit."""
    with h5py.File(path, "r") as f:
        if name is None:
            groups = []
            f.visit(lambda path: groups.append(path.split("/")[-1]))
            name = "Height" if "Height" in groups and "Water_Elevation" not in groups else "Water_Elevation"
        d = find_dataset(f, name)
        values = np.array(d["Values"], dtype=float)
        times = np.array(d["Times"], dtype=float)
        unit = text(d.attrs.get("DatasetUnits", ""))
        time_unit = text(d.attrs.get("TimeUnits", ""))
    if values.ndim != 2:
        raise SystemExit(f"{name}: a vector dataset; give a scalar one (a magnitude)")
    return name, values, times, unit, time_unit


def read_wave_fields(path, grid, name):
    """The Height, Period or Direction blocks of a wave field file."""
    name = name or "Height"
    blocks = ("Height", "Period", "Direction")
    if name not in blocks:
        raise SystemExit(f"{path}: a wave field file holds {', '.join(blocks)}, not {name}")
    if not isinstance(grid, Rectilinear):
        raise SystemExit(f"{path}: a wave field file goes with the wave model's depth file")
    ni, nj = grid.ni, grid.nj
    per_row = -(-ni // 16)
    with open(path) as f:
        lines = f.read().splitlines()
    if [int(v) for v in lines[0].split()[:2]] != [ni, nj]:
        raise SystemExit(f"{path}: a field of {lines[0].split()[:2]} cells for a grid of {ni} x {nj}")
    record_lines = 1 + 3 * nj * per_row
    records = (len(lines) - 1) // record_lines
    values = np.zeros((records, ni * nj))
    start = blocks.index(name) * nj * per_row
    for r in range(records):
        first = 1 + r * record_lines + 1 + start
        rows = []
        for j in range(nj):
            row = []
            for line in lines[first + j * per_row: first + (j + 1) * per_row]:
                count = min(16, ni - len(row))
                width = len(line) // count
                # Fixed columns (16 to a line), which may touch each other.
                row += [float(line[k * width:(k + 1) * width]) for k in range(count)]
            rows.append(row)
        values[r] = np.array(rows[::-1]).ravel()  # from j = 1 up
    return name, values, np.arange(1.0, records + 1.0), "", ""


def read_results(path, grid, name):
    if path.lower().endswith(".h5"):
        name, values, times, unit, time_unit = read_model_data(path, name)
    else:
        name, values, times, unit, time_unit = read_wave_fields(path, grid, name)
    if values.shape[1] != grid.size:
        raise SystemExit(f"{name}: {values.shape[1]} values a record for a grid of {grid.size}")
    if unit.lower() in ("", "none"):
        unit = KNOWN_UNITS.get(name, unit)
    if time_unit.lower().startswith("hour"):
        time_label = "time (h)"
    elif time_unit:
        time_label = f"time ({time_unit})"
    else:
        time_label = "record"
    return name, values, times, unit, time_label


# ----- drawing ----------------------------------------------------------


def colours(name, field):
    """Colour map and limits: centred on zero for a signed field."""
    lo, hi = float(field.min()), float(field.max())
    if SIGNED.search(name) or (lo < 0.0 < hi):
        top = max(abs(lo), abs(hi)) or 1.0
        return "RdBu_r", -top, top
    if lo == hi:
        return "viridis", lo - 0.5, hi + 0.5
    return "viridis", lo, hi


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                epilog="\n\n".join(__doc__.split("\n\n")[2:]),
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("grid", help="the grid file; its name tells the kind (.h5, .tel, .2dm or fort.14, .dep)")
    p.add_argument("results", help="a model data file of the run, or the wave model's field file")
    p.add_argument("--dataset", default=None, help="the dataset to draw; Water_Elevation (Height for waves) by default")
    p.add_argument("--time", type=float, default=None, help="hours; the last record by default")
    p.add_argument("--cell", type=int, default=None, help="1-based column of Values; the first with a value by default")
    p.add_argument("--row", type=int, default=None, help="1-based row of a Cartesian or wave grid: a profile along it")
    p.add_argument("--out", default=None, help="prefix of the pictures; the results file's name by default")
    a = p.parse_args(argv)
    prefix = a.out or os.path.splitext(a.results)[0]

    grid = read_grid(a.grid)
    name, values, times, unit, time_label = read_results(a.results, grid, a.dataset)
    label = f"{name} ({unit})" if unit else name
    when = "h" if time_label == "time (h)" else ""

    record = len(times) - 1 if a.time is None else int(np.argmin(np.abs(times - a.time)))
    field = grid.masked(values[record])
    if not field.count():
        raise SystemExit(f"{name}: no cell holds a value at record {record + 1}")
    at = f"{times[record]:.3f} {when}".strip() if when else f"record {record + 1}"

    shown = grid.cell_values(field)  # what the map colours
    cmap, vmin, vmax = colours(name, shown)
    norm = matplotlib.colors.Normalize(vmin=vmin, vmax=vmax)
    x0, x1, y0, y1 = grid.extent()
    fig, ax = plt.subplots(figsize=(10, 4))
    drawn = grid.draw(ax, field, cmap=cmap, norm=norm)
    fig.colorbar(drawn, ax=ax, label=label)
    # True proportions, unless the grid is so long and narrow that they
    # would leave a sliver (a channel, a long basin): then fill the frame.
    w, h = x1 - x0, y1 - y0
    ax.set_aspect("equal" if w <= 8.0 * h and h <= 8.0 * w else "auto")
    ax.set_xlabel("x (m)")
    ax.set_ylabel("y (m)")
    ax.set_title(f"{name} at {at}")
    fig.savefig(prefix + "_map.png", dpi=100, bbox_inches="tight")
    plt.close(fig)
    print(f"{prefix}_map.png: {label} at {at}, data {shown.min():.6g} to {shown.max():.6g}, "
          f"colour {vmin:.6g} to {vmax:.6g}")

    every = np.ma.masked_less_equal(values, NULL + 1.0)
    cell = a.cell if a.cell is not None else int(np.argmax(every.count(axis=0) > 0)) + 1
    if not 1 <= cell <= grid.size:
        raise SystemExit(f"--cell {cell}: the grid has {grid.size} values a record")
    series = every[:, cell - 1]
    fig, ax = plt.subplots(figsize=(8, 3))
    ax.plot(times, series, marker=".")
    ax.set_xlabel(time_label)
    ax.set_ylabel(label)
    ax.set_title(f"{name} at cell {cell} {grid.where(cell)}".rstrip())
    fig.savefig(prefix + "_series.png", dpi=100, bbox_inches="tight")
    plt.close(fig)
    print(f"{prefix}_series.png: {label} at cell {cell}, data {series.min():.6g} to {series.max():.6g}")

    if a.row is not None:
        if not isinstance(grid, Rectilinear):
            raise SystemExit("--row: only on a Cartesian or wave grid")
        x, along = grid.row(field, a.row)
        fig, ax = plt.subplots(figsize=(8, 3))
        ax.plot(x, along, marker=".")
        ax.set_xlabel("x (m)")
        ax.set_ylabel(label)
        ax.set_title(f"{name} along row {a.row} at {at}")
        fig.savefig(prefix + "_profile.png", dpi=100, bbox_inches="tight")
        plt.close(fig)
        print(f"{prefix}_profile.png: {label} along row {a.row} at {at}, data {along.min():.6g} to {along.max():.6g}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
