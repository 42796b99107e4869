#!/usr/bin/python3
"""Plots a scalar field of a XUR run on its grid: Cartesian, telescoping,
an unstructured mesh, or the wave model's grid.

Usage: plot_results.py GRID RESULTS [--dataset NAME] [--time HOURS] [--when WORDS]
                       [--cell N | --node N] [--row J] [--range LO HI]
                       [--change] [--arrows NAME] [--zoom X0 X1 Y0 Y1]
                       [--mesh] [--depth] [--out PREFIX]
       plot_results.py GRID [--mesh] [--depth] [--zoom X0 X1 Y0 Y1] [--out PREFIX]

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
                     (-999) drawn grey, unlike any value; a mesh's elements
                     coloured by the mean of their nodes that hold a value;
  PREFIX_series.png  the field's time series at cell N (1-based, the
                     column of Values; by default the first that holds a
                     value); on a mesh at element N (--cell), the mean of
                     its nodes as the map colours it, or at node N (--node,
                     the column of Values); the position in the title (a
                     mesh element's or telescoping cell's the mean of its
                     corners);
  PREFIX_profile.png with --row J (Cartesian and wave grids): the field
                     along row J at the record of the map;
  PREFIX_mesh.png    with --mesh (a mesh or a telescoping grid): its
                     elements' edges;
  PREFIX_depth.png   with --depth: the grid's depth (a mesh's node depths,
                     a telescoping grid's, the wave depth file's, or a
                     Cartesian grid file's Grid/Depth).
A vector dataset (Values records x cells x 2, as Current_Velocity) is
drawn as its magnitude with its arrows over the map; --arrows NAME draws
the vector dataset NAME of RESULTS, at the map's record, as arrows over
the map and over the depth picture (currents over the bathymetry). Arrows
stand at every n-th cell (about 25 along the longer side, a mesh's or
telescoping grid's cells picked on a raster of that spacing), scaled so
that the longest is one spacing long; a key gives the length of the
largest, and the picture's line the stride. --change draws the field
minus its first record (the map, series and profile): a bed change since
the start, or a small hump on a slope that a map of the depth itself hides.
RESULTS may be left out when --mesh or --depth is given. Each picture's
line on standard output gives the data range it shows (and for a map the
colour bar's). Levels and other signed fields get a colour map centred on
zero, unless the field hardly varies in space at that time (its spread
less than a fifth of its largest size, as a tide's level on a small
basin): then the colours span that time's least to greatest value. Depths
(on one sequential scale, whatever their signs), speeds, wave heights and
other one-sided fields span their least to their greatest value. --range LO HI sets the colour bar's limits instead,
and the value axis of the series and the profile spans at least LO to HI
(a series that stays near one end, as fresh water at a river's head, is
then seen against the field's whole range rather than blown up). --when
WORDS says what the record's moment is ("high water"): the map's and the
profile's titles and lines give it after the time. A field whose sign
means a direction says it on its axis and colour bar:
Morphology_Change (the bed now minus the bed at the start) reads
"+ deposition, - erosion". --zoom
draws the maps of the box X0..X1, Y0..Y1 (m) only, their colours from the
values inside it. Element edges are drawn on a map only where the elements
are large enough on the picture not to hide the colours. Axes and colour
bars carry the files' units. --dataset defaults to Water_Elevation (Height
in a wave file); PREFIX to the results file's name without its extension
(the grid file's without results). The words are checked before any
picture is written. Needs Debian's python3 with h5py, numpy and matplotlib.
"""

import argparse
import os
import re
import sys

import h5py
import numpy as np

import matplotlib

matplotlib.use("Agg")
import matplotlib.patches  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import PolyCollection  # noqa: E402

NULL = -999.0

# Units of fields whose files say "none" or nothing: the wave model's data
# and field files.
KNOWN_UNITS = {"Height": "m", "Period": "s", "Direction": "deg", "Wave_Height": "m", "Wave_Period": "s"}
# Fields whose sign means something: a level, its change, a pressure.
SIGNED = re.compile(r"Elevation|Level|Setup|Set_up|Change|Pressure|Residual")
# What the sign of a field means, where the name alone does not say: the
# bed change is the bed now minus the bed at the start.
SIGN_NOTES = {"Morphology_Change": "+ deposition, - erosion"}


def text(value):
    if isinstance(value, bytes):
        return value.decode(errors="replace").strip()
    if isinstance(value, np.ndarray):
        return text(value.ravel()[0]) if value.size else ""
    return str(value).strip()


# ----- grids: each gives how to draw one record of Values ---------------

LAND = "#b4aa96"  # land, dry and inactive cells: a grey no colour map uses
# An element's edges are drawn on a map when it spans at least this many
# pixels; smaller ones would be all edge.
EDGE_PIXELS = 12.0


class Rectilinear:
    """Cells between edges along x and y, values i fastest from j = 1."""

    def __init__(self, edges_i, edges_j, land=None, depth=None):
        self.edges_i, self.edges_j = edges_i, edges_j
        self.ni, self.nj = len(edges_i) - 1, len(edges_j) - 1
        self.size = self.ni * self.nj
        self.land = land  # True where the cell is land
        self.depth = depth  # per cell, or None

    def draw(self, ax, field, **kw):
        f = np.ma.masked_array(field.reshape(self.nj, self.ni))
        if self.land is not None:
            f = np.ma.masked_where(self.land, f)
        return ax.pcolormesh(self.edges_i, self.edges_j, f, shading="flat", **kw)

    def extent(self):
        return self.edges_i[0], self.edges_i[-1], self.edges_j[0], self.edges_j[-1]

    def centres(self):
        x = 0.5 * (self.edges_i[:-1] + self.edges_i[1:])
        y = 0.5 * (self.edges_j[:-1] + self.edges_j[1:])
        return np.tile(x, self.nj), np.repeat(y, self.ni)

    def row(self, field, j):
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

    def __init__(self, polygons, size, nodes_of=None, depth=None, xy=None):
        self.polygons = polygons
        self.size = size
        self.nodes_of = nodes_of  # per polygon its 0-based nodes, or None
        self.depth = depth  # per value (node or record), or None
        self.xy = xy  # the nodes' positions of a mesh
        every = np.concatenate(polygons)
        self.box = every[:, 0].min(), every[:, 0].max(), every[:, 1].min(), every[:, 1].max()
        if nodes_of is not None:
            # Per element its nodes, padded with a node of its own.
            width = max(len(n) for n in nodes_of)
            self.corners = np.array([list(n) + [n[0]] * (width - len(n)) for n in nodes_of])
            self.counts = np.array([len(n) for n in nodes_of])

    def cell_values(self, field):
        """Per cell the value the map colours: a mesh element's the mean
        of its nodes that hold one (a node listed twice counts once)."""
        if self.nodes_of is None:
            return field
        return self.element_series(np.ma.atleast_2d(field))[0]

    def element_series(self, values):
        """Records x elements: each element's mean of its nodes with a value."""
        v = np.ma.masked_less_equal(np.ma.filled(values, NULL), NULL + 1.0)
        out = np.ma.masked_all((v.shape[0], len(self.polygons)))
        for r in range(v.shape[0]):
            at = v[r][self.corners]  # elements x corners
            pad = np.arange(at.shape[1])[None, :] >= self.counts[:, None]
            at = np.ma.masked_where(pad | np.ma.getmaskarray(at), at)
            out[r] = at.mean(axis=1)
        return out

    def centres(self):
        c = np.array([p.mean(axis=0) for p in self.polygons])
        return c[:, 0], c[:, 1]

    def pixels(self, ax):
        """The typical cell's size on the picture, in pixels."""
        fig = ax.figure
        width_px = ax.get_position().width * fig.get_figwidth() * fig.dpi
        x0, x1 = ax.get_xlim()
        area = np.mean([0.5 * abs(np.dot(p[:, 0], np.roll(p[:, 1], 1)) - np.dot(p[:, 1], np.roll(p[:, 0], 1)))
                        for p in self.polygons])
        return np.sqrt(area) * width_px / max(x1 - x0, 1e-30)

    def draw(self, ax, field, cmap, norm, edges=None):
        values = self.cell_values(field)
        keep = ~np.ma.getmaskarray(values)
        coll = PolyCollection([p for p, k in zip(self.polygons, keep) if k], cmap=cmap, norm=norm)
        coll.set_array(np.asarray(values[keep], dtype=float))
        if edges:
            coll.set_edgecolor("0.25")
            coll.set_linewidth(0.3)
        else:
            # Face-coloured outlines, not smoothed, close the seams between
            # elements without a line of their own.
            coll.set_edgecolor("face")
            coll.set_linewidth(0.5)
            coll.set_antialiased(False)
        ax.add_collection(coll)
        return coll

    def draw_edges(self, ax):
        coll = PolyCollection(self.polygons, facecolors="none", edgecolors="0.2", linewidths=0.3)
        ax.add_collection(coll)
        return coll

    def extent(self):
        return self.box

    def where(self, n):
        """A cell's (a mesh element's) position: the mean of its corners."""
        x, y = self.polygons[n - 1].mean(axis=0)
        return f"(x={x:g} m, y={y:g} m)"

    def masked(self, values):
        return np.ma.masked_less_equal(values, NULL + 1.0)


def cartesian_grid(path):
    with h5py.File(path, "r") as g:
        edges_i = np.concatenate(([0.0], np.array(g["Grid/CoordsI"], dtype=float)))
        edges_j = np.concatenate(([0.0], np.array(g["Grid/CoordsJ"], dtype=float)))
        depth = np.array(g["Grid/Depth/Values"], dtype=float)[0] if "Grid/Depth/Values" in g else None
        types = np.array(g["Grid/CellTypes"]).ravel() if "Grid/CellTypes" in g else None
    grid = Rectilinear(edges_i, edges_j)
    if depth is not None and types is not None and types.size == depth.size:
        depth = np.where(types == 0, NULL, depth)
    grid.depth = depth
    return grid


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
    return Cells(polygons, n, depth=rec[:, 13])


def mesh_2dm(path):
    nodes, cells = [], []
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "ND":
                nodes.append((int(w[1]), float(w[2]), float(w[3]), float(w[4]) if len(w) > 4 else NULL))
            elif w[0] == "E3T":
                cells.append([int(v) for v in w[2:5]])
            elif w[0] == "E4Q":
                cells.append([int(v) for v in w[2:6]])
    return mesh(path, np.array([(x, y) for _, x, y, _ in nodes]), cells, np.array([z for *_, z in nodes]))


def mesh_fort14(path):
    with open(path) as f:
        f.readline()
        ne, nn = (int(v) for v in f.readline().split()[:2])
        rows = np.array([[float(v) for v in f.readline().split()[1:4]] for _ in range(nn)])
        cells = []
        for _ in range(ne):
            w = f.readline().split()
            cells.append([int(v) for v in w[2:2 + int(w[1])]])
    return mesh(path, rows[:, :2], cells, rows[:, 2])


def mesh(path, xy, cells, depth):
    nodes_of = []
    for c in cells:
        if min(c) < 1 or max(c) > len(xy):
            raise SystemExit(f"{path}: a cell names node {max(c) if max(c) > len(xy) else min(c)} of {len(xy)}")
        nodes_of.append(np.array(c) - 1)
    return Cells([xy[n] for n in nodes_of], len(xy), nodes_of, depth=depth, xy=xy)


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
    return Rectilinear(edges_i, edges_j, land=depth < 0.0, depth=depth.ravel())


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
    if values.ndim == 3 and values.shape[2] == 2:
        return name, values, times, unit, time_unit
    if values.ndim != 2:
        raise SystemExit(f"{name}: neither a scalar nor a vector dataset (Values of shape {values.shape})")
    return name, values, times, unit, time_unit


def magnitude(vectors):
    """Per record and cell the length of a vector; null where a component is."""
    null = (vectors[..., 0] <= NULL + 1.0) | (vectors[..., 1] <= NULL + 1.0)
    return np.where(null, NULL, np.hypot(vectors[..., 0], vectors[..., 1]))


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
    """Name, values (records x cells; a vector's magnitude), times, unit,
    time label and the vectors (records x cells x 2) or None."""
    vectors = None
    if path.lower().endswith(".h5"):
        name, values, times, unit, time_unit = read_model_data(path, name)
        if values.ndim == 3:
            vectors, values = values, magnitude(values)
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
    return name, values, times, unit, time_label, vectors


# ----- drawing ----------------------------------------------------------


def colours(name, field, limits=None, sequential=False):
    """Colour map and limits: centred on zero for a signed field, unless it
    hardly varies in space or is `sequential` (a depth: one scale from its
    least to its greatest value, whatever their signs); `limits` (LO, HI)
    when given."""
    lo, hi = float(field.min()), float(field.max())
    signed = not sequential and (bool(SIGNED.search(name)) or (lo < 0.0 < hi))
    if limits is not None:
        return ("RdBu_r" if signed else "viridis"), limits[0], limits[1]
    top = max(abs(lo), abs(hi))
    if signed and hi - lo >= 0.2 * top:
        return "RdBu_r", -(top or 1.0), top or 1.0
    if lo == hi:
        return "viridis", lo - 0.5, hi + 0.5
    return "viridis", lo, hi


def in_box(grid, box):
    """Per drawn cell: whether its centre lies in the zoom box (all without one)."""
    x, y = grid.centres()
    if box is None:
        return np.ones(len(x), dtype=bool)
    return (x >= box[0]) & (x <= box[1]) & (y >= box[2]) & (y <= box[3])


def frame(grid, box, title):
    """A figure for a picture of the grid in true proportions (unless the
    grid is so long and narrow that they would leave a sliver)."""
    x0, x1, y0, y1 = box if box is not None else grid.extent()
    # A map taller than wide gets a taller picture.
    fig, ax = plt.subplots(figsize=(10, 4) if (x1 - x0) >= (y1 - y0) else (8, 7))
    ax.set_xlim(x0, x1)
    ax.set_ylim(y0, y1)
    w, h = x1 - x0, y1 - y0
    ax.set_aspect("equal" if w <= 8.0 * h and h <= 8.0 * w else "auto")
    ax.set_xlabel("x (m)")
    ax.set_ylabel("y (m)")
    ax.set_title(title)
    # Land, dry and inactive cells, and whatever lies outside a mesh.
    ax.set_facecolor(LAND)
    return fig, ax


def map_picture(path, grid, field, label, title, box, limits, name, sequential=False, arrows=None):
    """A map of one record (or the depth), with arrows (vectors, their name
    and unit) over it when given; returns its data and colour range and the
    words about the arrows."""
    shown = grid.cell_values(field)  # what the map colours
    inside = np.ma.masked_where(~in_box(grid, box), shown)
    if not inside.count():
        raise SystemExit(f"--zoom: no cell with a value lies in {' '.join(f'{v:g}' for v in box)}")
    cmap, vmin, vmax = colours(name, inside, limits, sequential)
    norm = matplotlib.colors.Normalize(vmin=vmin, vmax=vmax)
    fig, ax = frame(grid, box, title)
    if isinstance(grid, Cells):
        drawn = grid.draw(ax, field, cmap=cmap, norm=norm, edges=grid.pixels(ax) >= EDGE_PIXELS)
    else:
        drawn = grid.draw(ax, field, cmap=cmap, norm=norm)
    fig.colorbar(drawn, ax=ax, label=label, extend="neither")
    ax.legend(handles=[matplotlib.patches.Patch(color=LAND, label="land, dry or no value")],
              loc="upper right", fontsize="small", framealpha=0.8)
    words = draw_arrows(ax, grid, *arrows[:1], box, *arrows[1:]) if arrows is not None else ""
    fig.savefig(path, dpi=100, bbox_inches="tight")
    plt.close(fig)
    return inside.min(), inside.max(), vmin, vmax, words


ARROWS_ALONG = 18  # arrows along the longer side of a map


def arrow_cells(grid, box):
    """The cells (0-based) that carry an arrow, and the stride in words."""
    keep = in_box(grid, box)
    if isinstance(grid, Rectilinear):
        # A stride along i and one along j, so that the arrows stand about
        # equally far apart in metres however long the cells are.
        x0, x1, y0, y1 = box if box is not None else grid.extent()
        spacing = max(x1 - x0, y1 - y0) / ARROWS_ALONG
        si = max(1, int(round(spacing / np.median(np.diff(grid.edges_i)))))
        sj = max(1, int(round(spacing / np.median(np.diff(grid.edges_j)))))
        i = np.arange(grid.size) % grid.ni
        j = np.arange(grid.size) // grid.ni
        pick = keep & (i % si == si // 2) & (j % sj == sj // 2)
        return np.nonzero(pick)[0], f"every {si} along i, {sj} along j"
    x, y = grid.centres()
    x0, x1, y0, y1 = box if box is not None else grid.extent()
    spacing = max(x1 - x0, y1 - y0) / ARROWS_ALONG
    seen, pick = set(), []
    for c in np.nonzero(keep)[0]:
        key = (int((x[c] - x0) // spacing), int((y[c] - y0) // spacing))
        if key not in seen:
            seen.add(key)
            pick.append(c)
    return np.array(pick, dtype=int), f"one cell per {spacing:.3g} m square"


def draw_arrows(ax, grid, vectors, box, name, unit):
    """Arrows of one record's vectors (cells x 2; a mesh's per node, drawn
    per element as the mean of its nodes) on a map; returns the words of
    the picture's line."""
    if isinstance(grid, Cells) and grid.nodes_of is not None:
        vx = grid.cell_values(np.ma.masked_less_equal(vectors[:, 0], NULL + 1.0))
        vy = grid.cell_values(np.ma.masked_less_equal(vectors[:, 1], NULL + 1.0))
    else:
        vx = np.ma.masked_less_equal(vectors[:, 0], NULL + 1.0)
        vy = np.ma.masked_less_equal(vectors[:, 1], NULL + 1.0)
        # Land cells carry no arrow, whatever a file holds there.
        land = np.zeros(grid.size, dtype=bool)
        if getattr(grid, "land", None) is not None:
            land |= grid.land.ravel()
        if isinstance(grid, Rectilinear) and grid.depth is not None:
            land |= np.asarray(grid.depth, dtype=float).ravel() <= NULL + 1.0
        vx = np.ma.masked_where(land, vx)
        vy = np.ma.masked_where(land, vy)
    cells, stride = arrow_cells(grid, box)
    cells = np.array([c for c in cells if not (np.ma.is_masked(vx[c]) or np.ma.is_masked(vy[c]))], dtype=int)
    if cells.size == 0:
        return f", no arrow of {name} (no cell holds a value)"
    x, y = grid.centres()
    u, v = np.asarray(vx[cells], dtype=float), np.asarray(vy[cells], dtype=float)
    top = float(np.hypot(u, v).max())
    x0, x1, y0, y1 = box if box is not None else grid.extent()
    spacing = max(x1 - x0, y1 - y0) / ARROWS_ALONG
    # Lengths in the axes' metres: the longest arrow spans 0.9 spacing; the
    # title says how fast that is.
    scale = top / (0.9 * spacing) if top > 0.0 else 1.0
    ax.quiver(x[cells], y[cells], u, v, angles="xy", scale_units="xy", scale=scale, color="black", width=0.005,
              pivot="middle")
    ax.set_title(f"{ax.get_title()}\narrows: {name}, the longest {top:.3g} {unit}".rstrip())
    return f", arrows of {name} at {cells.size} cells ({stride}), longest {top:.6g} {unit}".rstrip()


def wrapped(label, width=30):
    """An axis label broken into lines that fit beside a short axis."""
    words, lines = label.split(" "), [""]
    for w in words:
        if lines[-1] and len(lines[-1]) + 1 + len(w) > width:
            lines.append(w)
        else:
            lines[-1] = f"{lines[-1]} {w}".strip()
    return "\n".join(lines)


def value_axis(ax, values, limits):
    """With --range, the value axis spans at least its limits (and every
    value drawn); returns the words that say so on the picture's line."""
    if limits is None or not np.ma.count(values):
        return ""
    lo, hi = min(limits[0], float(values.min())), max(limits[1], float(values.max()))
    ax.set_ylim(lo, hi)
    return f", axis {lo:.6g} to {hi:.6g}"


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                epilog="\n\n".join(__doc__.split("\n\n")[2:]),
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("grid", help="the grid file; its name tells the kind (.h5, .tel, .2dm or fort.14, .dep)")
    p.add_argument("results", nargs="?", default=None,
                   help="a model data file of the run, or the wave model's field file (may be left out with "
                        "--mesh or --depth)")
    p.add_argument("--dataset", default=None, help="the dataset to draw; Water_Elevation (Height for waves) by default")
    p.add_argument("--time", type=float, default=None, help="hours; the last record by default")
    p.add_argument("--when", nargs="+", default=None, metavar="WORD",
                   help="what the record's moment is (high water): given in the map's title after its time")
    p.add_argument("--cell", type=int, default=None,
                   help="1-based cell (a mesh's element) of the series; the first with a value by default")
    p.add_argument("--node", type=int, default=None, help="1-based node of a mesh: the series there")
    p.add_argument("--row", type=int, default=None, help="1-based row of a Cartesian or wave grid: a profile along it")
    p.add_argument("--range", type=float, nargs=2, default=None, metavar=("LO", "HI"),
                   help="the colour bar's limits of the map; the series' and profile's axis spans at least them")
    p.add_argument("--zoom", type=float, nargs=4, default=None, metavar=("X0", "X1", "Y0", "Y1"),
                   help="draws the box X0..X1, Y0..Y1 (m) only")
    p.add_argument("--change", action="store_true",
                   help="draws the field minus its first record (map, series and profile)")
    p.add_argument("--arrows", default=None, metavar="NAME",
                   help="a vector dataset of RESULTS drawn as arrows over the map and the depth picture")
    p.add_argument("--mesh", action="store_true", help="also draws the mesh's elements (PREFIX_mesh.png)")
    p.add_argument("--depth", action="store_true", help="also draws the grid's depth (PREFIX_depth.png)")
    p.add_argument("--out", default=None, help="prefix of the pictures; the results file's name by default")
    a = p.parse_args(argv)

    # Every word is checked before a picture is written.
    if a.results is None and not (a.mesh or a.depth):
        raise SystemExit("give a results file, or --mesh or --depth")
    if a.range is not None and not a.range[0] < a.range[1]:
        raise SystemExit(f"--range {a.range[0]:g} {a.range[1]:g}: give LO below HI")
    if a.zoom is not None and not (a.zoom[0] < a.zoom[1] and a.zoom[2] < a.zoom[3]):
        raise SystemExit("--zoom X0 X1 Y0 Y1: give X0 below X1 and Y0 below Y1")
    if a.cell is not None and a.node is not None:
        raise SystemExit("--cell and --node: give one")
    if (a.arrows or a.change) and a.results is None:
        raise SystemExit("--arrows and --change need a results file")
    prefix = a.out or os.path.splitext(a.results or a.grid)[0]
    grid = read_grid(a.grid)
    is_mesh = isinstance(grid, Cells) and grid.nodes_of is not None
    if a.row is not None:
        if not isinstance(grid, Rectilinear):
            raise SystemExit("--row: only on a Cartesian or wave grid")
        if not 1 <= a.row <= grid.nj:
            raise SystemExit(f"--row {a.row}: the grid has {grid.nj} rows")
    if a.node is not None and not is_mesh:
        raise SystemExit("--node: only on a mesh (.2dm, fort.14)")
    if a.mesh and not isinstance(grid, Cells):
        raise SystemExit("--mesh: only on a mesh or a telescoping grid")
    if a.depth and grid.depth is None:
        raise SystemExit(f"--depth: {a.grid} holds no depth (Grid/Depth)")
    elements = len(grid.polygons) if is_mesh else grid.size
    if a.cell is not None and not 1 <= a.cell <= elements:
        raise SystemExit(f"--cell {a.cell}: the grid has {elements} {'elements' if is_mesh else 'cells'}")
    if a.node is not None and not 1 <= a.node <= grid.size:
        raise SystemExit(f"--node {a.node}: the mesh has {grid.size} nodes")
    results = None
    arrows = None
    if a.results is not None:
        name, values, times, unit, time_label, vectors = read_results(a.results, grid, a.dataset)
        record = len(times) - 1 if a.time is None else int(np.argmin(np.abs(times - a.time)))
        if a.change:
            # Where either record has no value, the change has none.
            first = np.where(values[0] <= NULL + 1.0, NULL, values[0])
            values = np.where((values <= NULL + 1.0) | (first <= NULL + 1.0), NULL, values - first)
        field = grid.masked(values[record])
        if not field.count():
            raise SystemExit(f"{name}: no cell holds a value at record {record + 1}")
        if vectors is not None:
            arrows = vectors[record], name, unit
        if a.arrows is not None:
            if not a.results.lower().endswith(".h5"):
                raise SystemExit("--arrows: the results must be a model data file")
            _, vec, vec_times, vec_unit, _ = read_model_data(a.results, a.arrows)
            if vec.ndim != 3:
                raise SystemExit(f"--arrows {a.arrows}: not a vector dataset")
            if vec.shape[1] != grid.size:
                raise SystemExit(f"--arrows {a.arrows}: {vec.shape[1]} values a record for a grid of {grid.size}")
            at_record = int(np.argmin(np.abs(vec_times - times[record])))
            arrows = vec[at_record], a.arrows, vec_unit
        results = name, values, times, unit, time_label, record, field

    if a.mesh:
        fig, ax = frame(grid, a.zoom, f"{os.path.basename(a.grid)}: {len(grid.polygons)} "
                                      f"{'elements' if is_mesh else 'cells'}, {grid.size} "
                                      f"{'nodes' if is_mesh else 'records'}")
        ax.set_facecolor("white")
        grid.draw_edges(ax)
        fig.savefig(prefix + "_mesh.png", dpi=100, bbox_inches="tight")
        plt.close(fig)
        print(f"{prefix}_mesh.png: the mesh, {len(grid.polygons)} elements and {grid.size} nodes")

    if a.depth:
        depth = grid.masked(np.asarray(grid.depth, dtype=float))
        title = f"Depth of {os.path.basename(a.grid)}"
        if a.arrows is not None and results is not None:
            title += f", {a.arrows} at {results[2][results[5]]:g} h" if results[4] == "time (h)" else \
                f", {a.arrows} at record {results[5] + 1}"
        # The depth's own range: --range is the field's.
        lo, hi, vmin, vmax, words = map_picture(prefix + "_depth.png", grid, depth, "Depth (m)", title, a.zoom,
                                                None if results is not None else a.range, "Depth",
                                                sequential=True, arrows=arrows if a.arrows else None)
        print(f"{prefix}_depth.png: Depth (m) of the grid, data {lo:.6g} to {hi:.6g}, colour {vmin:.6g} to "
              f"{vmax:.6g}{words}")

    if results is None:
        return 0
    name, values, times, unit, time_label, record, field = results
    shown = f"{name} change since {times[0]:g}{' h' if time_label == 'time (h)' else ''}" if a.change else name
    if vectors is not None:
        shown += " magnitude"
    label = f"{shown} ({unit})" if unit else shown
    note = SIGN_NOTES.get(name) or ("+ rise, - fall" if a.change else None)
    if note:
        label = f"{shown} ({unit}; {note})" if unit else f"{shown} ({note})"
    when = "h" if time_label == "time (h)" else ""
    at = f"{times[record]:.3f} {when}".strip() if when else f"record {record + 1}"
    if a.when:
        at += f" ({' '.join(a.when)})"

    lo, hi, vmin, vmax, words = map_picture(prefix + "_map.png", grid, field, label, f"{shown} at {at}", a.zoom,
                                            a.range, name if not a.change else "Change", arrows=arrows)
    print(f"{prefix}_map.png: {label} at {at}, data {lo:.6g} to {hi:.6g}, colour {vmin:.6g} to {vmax:.6g}{words}")

    every = np.ma.masked_less_equal(values, NULL + 1.0)
    if is_mesh and a.node is None:
        # At an element: the mean of its nodes, as the map colours it.
        every = grid.element_series(every)
        cell = a.cell if a.cell is not None else int(np.argmax(every.count(axis=0) > 0)) + 1
        where = f"element {cell} {grid.where(cell)}"
    elif is_mesh:
        cell = a.node
        x, y = grid.xy[cell - 1]
        where = f"node {cell} (x={x:g} m, y={y:g} m)"
    else:
        cell = a.cell if a.cell is not None else int(np.argmax(every.count(axis=0) > 0)) + 1
        where = f"cell {cell} {grid.where(cell)}".rstrip()
    series = every[:, cell - 1]
    fig, ax = plt.subplots(figsize=(8, 3))
    ax.plot(times, series, marker=".")
    ax.set_xlabel(time_label)
    ax.set_ylabel(wrapped(label))
    ax.set_title(f"{shown} at {where}")
    axis = value_axis(ax, series, a.range)
    fig.savefig(prefix + "_series.png", dpi=100, bbox_inches="tight")
    plt.close(fig)
    if series.count():
        print(f"{prefix}_series.png: {label} at {where}, data {series.min():.6g} to {series.max():.6g}{axis}")
    else:
        print(f"{prefix}_series.png: {label} at {where}, no value in any record")

    if a.row is not None:
        x, along = grid.row(field, a.row)
        fig, ax = plt.subplots(figsize=(8, 3))
        ax.plot(x, along, marker=".")
        ax.set_xlabel("x (m)")
        ax.set_ylabel(wrapped(label))
        ax.set_title(f"{shown} along row {a.row} at {at}")
        axis = value_axis(ax, along, a.range)
        fig.savefig(prefix + "_profile.png", dpi=100, bbox_inches="tight")
        plt.close(fig)
        print(f"{prefix}_profile.png: {label} along row {a.row} at {at}, data {along.min():.6g} to {along.max():.6g}"
              f"{axis}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
