"""tools/plot_results.py on every kind of grid, from small fixtures.

Each case draws a field whose values are chosen here, and checks that the
pictures exist (PNG) and that the lines the script prints give the unit,
the data range the map shows and its colour bar limits: centred on zero
for a level, from least to greatest for a speed or a wave height.
- Cartesian: 4 x 3 cells with a land cell (make_cartesian_grid), a
  solution file written here: a level of two records (--time picks the
  nearer) and a speed; results of another grid and a missing dataset stop
  with a message;
- telescoping: one cell of 20 m beside two of 10 m beside one of 20 m, and
  an inactive record;
- triangle mesh: 3 x 2 squares split into triangles (make_cartesian_grid
  mesh=), one value per node, one node without a value; each triangle shows
  the mean of its nodes that have one; a series at an element is that mean
  in every record, an element's and a node's series name it and its
  position; the mesh and its depth drawn without results, a depth above and
  below the datum on a sequential scale over its own range; a level that hardly varies in
  space coloured over its own range, --range, and a zoom box whose colours
  come from the elements inside it; --row, --node on no mesh and a cell
  beyond the mesh stop before any picture is written; and the same values
  on a two-cell fort.14;
- wave grid: a depth file (make_wave_case) whose east column is land, with
  the wave model's data file (Height, units "none": drawn in m) and its
  field file (wavfld: two records of rows from j = nj down, 16 values to a
  line, directions in touching F6.1 columns); a profile along row 1 checks
  the rows' order.
Exit status 77 (skipped) without h5py, numpy and matplotlib.

Usage: plot_kinds.py <scratch folder> <build folder> <plot_results.py>
"""

import contextlib
import importlib.util
import io
import os
import re
import shutil
import subprocess
import sys

try:
    import h5py
    import matplotlib  # noqa: F401
    import numpy as np
except ImportError:
    print("no h5py, numpy or matplotlib: skipped")
    sys.exit(77)

failures = []
LAST_PRINTED = [""]
NULL = -999.0


def solution(path, name, unit, times, values, group="Simulation"):
    """A model data file with one scalar dataset, as the run writes them."""
    with h5py.File(path, "a") as f:
        g = f.create_group(f"{group}/{name}")
        g.attrs["DatasetUnits"] = np.array([unit.encode()])
        g.attrs["TimeUnits"] = np.array([b"Hours"])
        g.attrs["Grouptype"] = np.array([b"DATASET SCALAR"])
        v = np.array(values, dtype=np.float32)
        g["Values"] = v
        g["Times"] = np.array(times, dtype=np.float64)
        g["Mins"] = v.min(axis=1)
        g["Maxs"] = v.max(axis=1)
        g["PROPERTIES/nullvalue"] = np.array([-999.0], dtype=np.float32)


def vector_solution(path, name, unit, times, values):
    """A model data file with one vector dataset (records x cells x 2)."""
    solution(path, name, unit, times, np.zeros((len(times), 1)))
    with h5py.File(path, "a") as f:
        g = f[f"Simulation/{name}"]
        del g["Values"]
        g["Values"] = np.array(values, dtype=np.float32)
        g.attrs["Grouptype"] = np.array([b"DATASET VECTOR"])


def run_plot(where, args):
    """Runs the script in `where`; what it printed, or None when it stopped
    (a failure)."""
    printed = io.StringIO()
    here = os.getcwd()
    os.chdir(where)
    try:
        with contextlib.redirect_stdout(printed):
            PLOT.main(args)
    except SystemExit as stop:
        failures.append(f"{' '.join(args)}: stopped: {stop}")
        return None
    finally:
        os.chdir(here)
    return printed.getvalue()


def arrows_plot(where, args):
    """Runs the script; its printed lines (a stop is a failure)."""
    printed = run_plot(where, args) or ""
    for line in printed.splitlines():
        picture = os.path.join(where, line.split(":")[0])
        if not os.path.isfile(picture):
            failures.append(f"{' '.join(args)}: no {picture}")
    return printed


def plot(where, args, expect):
    """Runs the script; `expect` maps a picture's suffix to (label, data
    low, data high[, colour low, colour high])."""
    case = " ".join(args)
    printed = run_plot(where, args)
    if printed is None:
        return
    print(printed, end="")
    LAST_PRINTED[0] = printed
    lines = {m.group(1): m for m in re.finditer(r"^(\S+)\.png: (.*?) (?:at|along|of the grid).*?data (\S+) to (\S+)"
                                               r"(?:, (?:colour|axis) (\S+) to (\S+))?$", printed, re.M)}
    for suffix, (label, *numbers) in expect.items():
        key = next((k for k in lines if k.endswith("_" + suffix)), None)
        picture = os.path.join(where, f"{key}.png") if key else ""
        if key is None or not os.path.isfile(picture):
            failures.append(f"{case}: no {suffix} picture")
            continue
        with open(picture, "rb") as f:
            if f.read(8) != b"\x89PNG\r\n\x1a\n":
                failures.append(f"{case}: {picture} is no PNG")
        m = lines[key]
        shown = [float(v) for v in m.groups()[2:] if v is not None]
        if m.group(2) != label or len(shown) != len(numbers) or not np.allclose(shown, numbers, rtol=0, atol=1e-4):
            failures.append(f"{case}: {suffix} shows {m.group(2)} {shown}, expected {label} {numbers}")


def stops(where, args, words):
    """The script stops with a message holding `words`, drawing nothing."""
    here = os.getcwd()
    os.chdir(where)
    try:
        with contextlib.redirect_stdout(io.StringIO()):
            PLOT.main(args)
        failures.append(f"{' '.join(args)}: no stop")
    except SystemExit as stop:
        if words not in str(stop):
            failures.append(f"{' '.join(args)}: stopped with {stop}, not {words}")
    finally:
        os.chdir(here)


def cartesian(where):
    run([MAKE_GRID, "out=cart.h5", "ni=4", "nj=3", "dx=10", "dy=20", "depth=const:5", "land=2:2,2:2"], where)
    level = np.array([[0.0] * 12, [0.3, 0.1, 0.2, 0.4, 0.25, -999, 0.05, 0.15, 0.35, 0.3, 0.2, 0.1]])
    level[0, 5] = -999
    solution(os.path.join(where, "cart_wse.h5"), "Water_Elevation", "m", [0.0, 1.0], level)
    speed = np.array([[0.2, 0.9, 0.5, 0.3, 0.4, -999, 0.6, 0.7, 0.8, 0.25, 0.35, 0.45]])
    solution(os.path.join(where, "cart_vel.h5"), "Current_Magnitude", "m/s", [1.0], speed)
    # All levels above zero: still centred, a level being signed.
    plot(where, ["cart.h5", "cart_wse.h5", "--time", "0.9", "--cell", "4", "--row", "1"],
         {"map": ("Water_Elevation (m)", 0.05, 0.4, -0.4, 0.4),
          "series": ("Water_Elevation (m)", 0.0, 0.4),
          "profile": ("Water_Elevation (m)", 0.1, 0.4)})
    plot(where, ["cart.h5", "cart_vel.h5", "--dataset", "Current_Magnitude"],
         {"map": ("Current_Magnitude (m/s)", 0.2, 0.9, 0.2, 0.9)})
    # --range: the colour bar's limits, and the value axis of the series
    # and the profile spans at least them (the series at cell 4, 0 to 0.4,
    # inside -1 to 1; the profile's 0.1 to 0.4 too). --when names the
    # record's moment after its time.
    plot(where, ["cart.h5", "cart_wse.h5", "--time", "0.9", "--when", "high", "water", "--cell", "4", "--row", "1",
                 "--range", "-1", "1", "--out", "cart_ranged"],
         {"map": ("Water_Elevation (m)", 0.05, 0.4, -1.0, 1.0),
          "series": ("Water_Elevation (m)", 0.0, 0.4, -1.0, 1.0),
          "profile": ("Water_Elevation (m)", 0.1, 0.4, -1.0, 1.0)})
    if "cart_ranged_map.png: Water_Elevation (m) at 1.000 h (high water)," not in LAST_PRINTED[0]:
        failures.append(f"--when: the map's line does not name the moment: {LAST_PRINTED[0]}")
    # A bed change says which sign is which on its axis and colour bar.
    change = np.array([[0.02, -0.01, 0.0, 0.03, 0.01, -999, -0.02, 0.0, 0.01, 0.02, -0.03, 0.0]])
    solution(os.path.join(where, "cart_morph.h5"), "Morphology_Change", "m", [3.0], change)
    plot(where, ["cart.h5", "cart_morph.h5", "--dataset", "Morphology_Change", "--cell", "1"],
         {"map": ("Morphology_Change (m; + deposition, - erosion)", -0.03, 0.03, -0.03, 0.03),
          "series": ("Morphology_Change (m; + deposition, - erosion)", 0.02, 0.02)})
    # Results of another grid, and a dataset the file lacks.
    solution(os.path.join(where, "other_wse.h5"), "Water_Elevation", "m", [0.0], [[0.1] * 10])
    stops(where, ["cart.h5", "other_wse.h5", "--out", "other"], "10 values a record for a grid of 12")
    stops(where, ["cart.h5", "cart_wse.h5", "--dataset", "Salinity", "--out", "other"], "0 datasets named Salinity")
    stops(where, ["cart.h5", "cart_wse.h5", "--row", "4", "--out", "other"], "the grid has 3 rows")
    stops(where, ["cart.h5", "cart_wse.h5", "--node", "1", "--out", "other"], "only on a mesh")
    if [f for f in os.listdir(where) if f.startswith("other")] != ["other_wse.h5"]:
        failures.append(f"a stopped call wrote a picture: {sorted(os.listdir(where))}")
    # The grid file's depth, land left out.
    plot(where, ["cart.h5", "--depth", "--out", "cart"], {"depth": ("Depth (m)", 5.0, 5.0, 4.5, 5.5)})
    # A vector dataset: its magnitude (3-4-5 triangles) with an arrow at
    # every cell of so small a grid, the land cell and a null one without
    # (the file holds a value on land here, which is no water's);
    # the same arrows over the depth; --change, the field minus its first
    # record.
    vel = np.zeros((2, 12, 2))
    vel[1, :, 0], vel[1, :, 1] = 0.3, -0.4
    vel[1, 0] = [0.6, 0.8]
    vel[1, 8] = -999
    vector_solution(os.path.join(where, "cart_vec.h5"), "Current_Velocity", "m/s", [0.0, 1.0], vel)
    plot_lines = arrows_plot(where, ["cart.h5", "cart_vec.h5", "--dataset", "Current_Velocity", "--depth",
                                     "--arrows", "Current_Velocity", "--out", "cart_vec"])
    for want in ("cart_vec_map.png: Current_Velocity magnitude (m/s) at 1.000 h, data 0.5 to 1, colour 0.5 to 1, "
                 "arrows of Current_Velocity at 10 cells (every 1 along i, 1 along j), longest 1 m/s",
                 "cart_vec_depth.png: Depth (m) of the grid, data 5 to 5, colour 4.5 to 5.5, arrows of "
                 "Current_Velocity at 10 cells (every 1 along i, 1 along j), longest 1 m/s"):
        if want not in plot_lines:
            failures.append(f"arrows: no line {want!r} in {plot_lines!r}")
    plot(where, ["cart.h5", "cart_wse.h5", "--change", "--cell", "4", "--out", "cart_change"],
         {"map": ("Water_Elevation change since 0 h (m; + rise, - fall)", 0.05, 0.4, -0.4, 0.4),
          "series": ("Water_Elevation change since 0 h (m; + rise, - fall)", 0.0, 0.4)})
    stops(where, ["cart.h5", "cart_wse.h5", "--arrows", "Water_Elevation", "--out", "other"], "not a vector dataset")


def telescoping(where):
    records = [
        # id x y dx dy, neighbours N N E E S S W W, depth
        "1 10 10 20 20 0 0 3 2 0 0 0 0 5",
        "2 25 5 10 10 3 0 4 0 0 0 1 0 5",
        "3 25 15 10 10 0 0 4 0 2 0 1 0 5",
        "4 40 10 20 20 0 0 0 0 0 0 2 3 5",
        "5 60 10 20 20 0 0 0 0 0 0 0 0 -999",
    ]
    with open(os.path.join(where, "tel.tel"), "w") as f:
        f.write("a telescoping grid\n0 0 0 5\n" + "\n".join(records) + "\n")
    solution(os.path.join(where, "tel_vel.h5"), "Current_Magnitude", "m/s", [2.0],
             [[0.5, 1.5, 2.5, 3.5, -999]])
    plot(where, ["tel.tel", "tel_vel.h5", "--dataset", "Current_Magnitude"],
         {"map": ("Current_Magnitude (m/s)", 0.5, 3.5, 0.5, 3.5), "series": ("Current_Magnitude (m/s)", 0.5, 0.5)})


def meshes(where):
    run([MAKE_GRID, "mesh=tri.2dm", "ni=3", "nj=2", "dx=10", "dy=10", "depth=plane:3,0.1,0", "tri=1:3,1:2"], where)
    # Node (i, j) is node 4 j + i + 1 at (10 i, 10 j): its value x / 10, the
    # last node (30, 20) without one. The lower left triangles of a square
    # have the corners (0,0) (10,0) (10,10), the upper left ones (0,0)
    # (10,10) (0,10): means 2/3 and 1/3 in the first column, 8/3 and 7/3
    # in the last; the triangles at the last node 2.5 and 2.
    x = np.array([10.0 * (n % 4) for n in range(12)]) / 10.0
    x[11] = -999
    second = np.where(x > NULL, 2.0 * x, x)
    solution(os.path.join(where, "tri_wse.h5"), "Water_Elevation", "m", [0.5, 1.0], [x, second])
    # Element 12 is the upper triangle of the last square: (20,10) (30,20)
    # (20,20), the middle one without a value: mean 2, then 4.
    plot(where, ["tri.2dm", "tri_wse.h5", "--time", "0.5", "--cell", "12"],
         {"map": ("Water_Elevation (m)", 1 / 3, 8 / 3, -8 / 3, 8 / 3), "series": ("Water_Elevation (m)", 2.0, 4.0)})
    title = [line for line in LAST_PRINTED[0].splitlines() if "tri_wse_series" in line]
    if not title or "at element 12 (x=23.3333 m, y=16.6667 m)" not in title[0]:
        failures.append(f"--cell 12: the series line does not name the element and its place: {title}")
    plot(where, ["tri.2dm", "tri_wse.h5", "--node", "7", "--out", "node"],
         {"series": ("Water_Elevation (m)", 2.0, 4.0)})
    title = [line for line in LAST_PRINTED[0].splitlines() if "node_series" in line]
    if not title or "at node 7 (x=20 m, y=10 m)" not in title[0]:
        failures.append(f"--node 7: the series line does not name the node and its place: {title}")
    # The mesh and its depth, 3 + 0.1 x at the nodes (3 to 6): the
    # triangles' means 10/3 (first upper) to 17/3 (last lower).
    plot(where, ["tri.2dm", "--mesh", "--depth", "--out", "grid"], {"depth": ("Depth (m)", 10 / 3, 17 / 3, 10 / 3, 17 / 3)})
    if "grid_mesh.png: the mesh, 12 elements and 12 nodes" not in LAST_PRINTED[0]:
        failures.append(f"--mesh: {LAST_PRINTED[0]}")
    # Beds above and below the datum (-1 + 0.1 x at the nodes: the
    # triangles' means -2/3 to 5/3): one sequential scale over the data's
    # own range, not one centred on zero; --range still sets it.
    run([MAKE_GRID, "mesh=bed.2dm", "ni=3", "nj=2", "dx=10", "dy=10", "depth=plane:-1,0.1,0", "tri=1:3,1:2"], where)
    plot(where, ["bed.2dm", "--depth", "--out", "bed"], {"depth": ("Depth (m)", -2 / 3, 5 / 3, -2 / 3, 5 / 3)})
    plot(where, ["bed.2dm", "--depth", "--range", "-2", "2", "--out", "bedr"],
         {"depth": ("Depth (m)", -2 / 3, 5 / 3, -2, 2)})
    # A tide whose level hardly varies in space (-0.51 to -0.44 m at the
    # nodes, the triangles' means a ninth of the step inside): the colours
    # span it rather than +-0.51; --range sets them; a zoom on the first
    # column's triangles takes their values only.
    low = -0.51 + 0.07 / 3 * np.array([n % 4 for n in range(12)])
    solution(os.path.join(where, "low_wse.h5"), "Water_Elevation", "m", [0.5], [low])
    lo, hi = -0.51 + 0.07 / 9, -0.44 - 0.07 / 9
    plot(where, ["tri.2dm", "low_wse.h5"], {"map": ("Water_Elevation (m)", lo, hi, lo, hi)})
    plot(where, ["tri.2dm", "low_wse.h5", "--range", "-0.6", "0.6", "--out", "ranged"],
         {"map": ("Water_Elevation (m)", lo, hi, -0.6, 0.6)})
    plot(where, ["tri.2dm", "tri_wse.h5", "--time", "0.5", "--zoom", "0", "10", "0", "20", "--out", "zoom"],
         {"map": ("Water_Elevation (m)", 1 / 3, 2 / 3, -2 / 3, 2 / 3)})
    # Words that cannot be drawn stop before any picture is written.
    for args, words in ((["tri.2dm", "tri_wse.h5", "--row", "1", "--out", "bad"], "only on a Cartesian"),
                        (["tri.2dm", "tri_wse.h5", "--cell", "13", "--out", "bad"], "the grid has 12 elements"),
                        (["tri.2dm", "tri_wse.h5", "--node", "13", "--out", "bad"], "the mesh has 12 nodes"),
                        (["tri.2dm", "tri_wse.h5", "--range", "1", "0", "--out", "bad"], "LO below HI")):
        stops(where, args, words)
    bad = [f for f in os.listdir(where) if f.startswith("bad")]
    if bad:
        failures.append(f"a stopped call wrote {bad}")
    with open(os.path.join(where, "fort.14"), "w") as f:
        f.write("two triangles\n2 4\n1 0 0 5\n2 10 0 5\n3 10 10 5\n4 0 10 5\n1 3 1 2 3\n2 3 1 3 4\n")
    solution(os.path.join(where, "adc_vel.h5"), "Current_Magnitude", "m/s", [0.5], [[1.0, 2.0, 3.0, 4.0]])
    plot(where, ["fort.14", "adc_vel.h5", "--dataset", "Current_Magnitude"],
         {"map": ("Current_Magnitude (m/s)", 2.0, 8 / 3, 2.0, 8 / 3)})


def wave(where):
    # 18 x 2 cells of 10 m, depth 4.5 - 0.026 x at the centres: the last
    # column (x = 175 m, -0.05 m) is land.
    run([MAKE_WAVE, "depth=w.dep", "ni=18", "nj=2", "dx=10", "depths=plane:4.5,-0.026,0"], where)
    heights = np.array([[0.1 * i + j for i in range(1, 19)] for j in (0, 1)])  # j = 1, 2
    heights[:, 17] = 0.0  # land: no waves
    solution(os.path.join(where, "w_out.h5"), "Height", "none", [1.0], [heights.ravel()], group="Dataset")
    plot(where, ["w.dep", "w_out.h5", "--row", "2"],
         {"map": ("Height (m)", 0.1, 2.7, 0.1, 2.7), "profile": ("Height (m)", 1.1, 2.7)})

    def rows(field, width, decimals):
        out = []
        for j in (1, 0):  # row nj first
            values = [f"{v:{width}.{decimals}f}" for v in field[j]]
            out += ["".join(values[:16]), "".join(values[16:])]
        return out

    lines = ["    18     2  10.0"]
    for record in (1, 2):
        h = heights * record
        lines += [f"{record:8d}"] + rows(h, 7, 3) + rows(np.full((2, 18), 8.0), 5, 1)
        lines += rows(np.array([[-100.0 - i for i in range(18)]] * 2), 6, 1)
    with open(os.path.join(where, "wavfld"), "w") as f:
        f.write("\n".join(lines) + "\n")
    plot(where, ["w.dep", "wavfld", "--row", "1"],
         {"map": ("Height (m)", 0.2, 5.4, 0.2, 5.4), "profile": ("Height (m)", 0.2, 3.4)})
    plot(where, ["w.dep", "wavfld", "--dataset", "Direction", "--out", "dir"],
         {"map": ("Direction (deg)", -116.0, -100.0, -116.0, -100.0)})


def run(command, where):
    subprocess.run(command, cwd=where, check=True, stdout=subprocess.DEVNULL)


def main():
    global PLOT, MAKE_GRID, MAKE_WAVE
    scratch, build = sys.argv[1], os.path.abspath(sys.argv[2])
    # The script's own main, called in this process (one start of python).
    spec = importlib.util.spec_from_file_location("plot_results", sys.argv[3])
    PLOT = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(PLOT)
    MAKE_GRID = os.path.join(build, "tools/make_cartesian_grid/make_cartesian_grid")
    MAKE_WAVE = os.path.join(build, "tools/make_wave_case/make_wave_case")
    shutil.rmtree(scratch, ignore_errors=True)
    for case in (cartesian, telescoping, meshes, wave):
        where = os.path.join(scratch, case.__name__)
        os.makedirs(where)
        case(where)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
