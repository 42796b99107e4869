"""The datasets that docs/files.md names are in an example's model data files.

For each file an example writes, the table below lists the datasets that
docs/files.md describes. Each name must stand in the page (in backticks)
and in the file, as a dataset group with the members the page gives:
Values (records x cells, x 2 for a vector), Times, Mins and Maxs, the
attributes (Reftime in the files the run writes; the grid tool writes
none), and PROPERTIES/nullvalue -999 where the page says so; a property (a plain
dataset such as Grid/CellTypes) must have the length the page gives. So
the page and the files cannot drift apart unnoticed.
Exit status 77 (skipped) without h5py and numpy.

Usage: files_doc.py <run folder> <example> <docs/files.md>
"""

import os
import sys

try:
    import h5py
    import numpy as np
except ImportError:
    print("no h5py or numpy: skipped")
    sys.exit(77)

SCALAR, VECTOR = "scalar", "vector"

# example -> file -> (group, has nullvalue, {dataset: kind}); the grid file's
# properties are checked apart.
EXAMPLES = {
    "closed_basin": {
        "closed_basin_grid.h5": ("Grid", True, {"Depth": SCALAR}),
        "closed_basin_wse.h5": ("Simulation", True, {"Water_Elevation": SCALAR}),
        "closed_basin_vel.h5": ("Simulation", True, {"Current_Velocity": VECTOR, "Current_Magnitude": SCALAR}),
    },
    "coupled_beach": {
        "coupled_beach_wave.h5": ("Simulation", True, {"Wave_Height": SCALAR, "Wave_Period": SCALAR,
                                                       "Wave_Height_Vec": VECTOR, "Wave_Breaking": SCALAR}),
        "coupled_beach_out.h5": ("Dataset", False, {"Wave": VECTOR, "Height": SCALAR, "Period": SCALAR,
                                                    "Direction": SCALAR, "Breaking_Dissipation": SCALAR,
                                                    "RadStress": VECTOR, "Water_Level": SCALAR,
                                                    "Currents": VECTOR}),
    },
}
MEMBERS = ["Values", "Times", "Mins", "Maxs"]
ATTRIBUTES = ["DatasetUnits", "TimeUnits", "Grouptype"]


def check_dataset(errors, where, d, kind, nullvalue, written_by_run):
    for m in MEMBERS:
        if m not in d:
            errors.append(f"{where}: no {m}")
    for a in ATTRIBUTES + (["Reftime"] if written_by_run else []):
        if a not in d.attrs:
            errors.append(f"{where}: no attribute {a}")
    if "Values" not in d or "Times" not in d:
        return None
    values = d["Values"]
    records = len(d["Times"])
    want = 3 if kind == VECTOR else 2
    if values.ndim != want or values.shape[0] != records or (kind == VECTOR and values.shape[2] != 2):
        errors.append(f"{where}: Values of shape {values.shape} for {records} records of a {kind}")
    if nullvalue:
        if "PROPERTIES/nullvalue" not in d:
            errors.append(f"{where}: no PROPERTIES/nullvalue")
        elif float(d["PROPERTIES/nullvalue"][0]) != -999.0:
            errors.append(f"{where}: nullvalue {d['PROPERTIES/nullvalue'][0]}")
    return values.shape[1]


def check_grid(errors, f, cells):
    """The grid file's properties: ni right edges, nj upper edges, ni * nj types."""
    for p in ["File Type", "File Version", "Grid/CoordsI", "Grid/CoordsJ", "Grid/CellTypes"]:
        if p not in f:
            errors.append(f"grid file: no {p}")
            return
    ni, nj = len(f["Grid/CoordsI"]), len(f["Grid/CoordsJ"])
    if len(f["Grid/CellTypes"]) != ni * nj or cells != ni * nj:
        errors.append(f"grid file: {len(f['Grid/CellTypes'])} cell types, {cells} depths for {ni} x {nj} cells")
    if not np.all(np.diff(f["Grid/CoordsI"][:]) > 0) or not np.all(np.diff(f["Grid/CoordsJ"][:]) > 0):
        errors.append("grid file: edges that do not rise")


def main():
    folder, example, page = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(page, encoding="utf-8") as p:
        text = p.read()
    errors = []
    for name, (group, nullvalue, datasets) in EXAMPLES[example].items():
        with h5py.File(os.path.join(folder, name), "r") as f:
            for dataset, kind in datasets.items():
                where = f"{name}: {group}/{dataset}"
                if f"`{dataset}`" not in text and f"`{group}/{dataset}`" not in text:
                    errors.append(f"{where}: not named in {page}")
                if f"{group}/{dataset}" not in f:
                    errors.append(f"{where}: not in the file")
                    continue
                grid = name.endswith("_grid.h5")
                cells = check_dataset(errors, where, f[f"{group}/{dataset}"], kind, nullvalue, not grid)
                if grid:
                    check_grid(errors, f, cells)
    for e in errors:
        print(e)
    print(f"{example}: {'FAILED' if errors else 'every dataset named as described'}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
