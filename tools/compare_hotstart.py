#!/usr/bin/python3
"""Compares two hot start files of XUR.

Usage: compare_hotstart.py FILE_A FILE_B [--tolerance T] [--group Datasets]

The files agree when they hold the same datasets under the group (and its
subgroups, such as the cells' own values of a mesh under Cells/), each with
the same time steps, the same -999.0 (null) pattern and values that differ
by at most T (absolute, default 1e-6) wherever both are set. Differences are
listed one per line; the exit status is 0 when the files agree, 1 when they
differ and 2 when a file cannot be read.
"""

import argparse
import sys

import h5py
import numpy as np

NULL = -999.0


def datasets(group, prefix=""):
    """Name -> dataset group of every dataset below `group`, those of its
    subgroups (a mesh's cells under Cells/) named with the subgroup's path."""
    found = {}
    for name, item in group.items():
        if not isinstance(item, h5py.Group):
            continue
        if "Values" in item:
            found[prefix + name] = item
        else:
            found.update(datasets(item, prefix + name + "/"))
    return found


def compare_dataset(name, a, b, tolerance):
    problems = []
    for attribute in ("Grouptype", "DatasetUnits", "TimeUnits"):
        va, vb = a.attrs.get(attribute), b.attrs.get(attribute)
        if va is not None and vb is not None and np.any(np.asarray(va) != np.asarray(vb)):
            problems.append(f"{name}: {attribute} {va!r} against {vb!r}")
    times_a, times_b = a["Times"][()], b["Times"][()]
    if times_a.shape != times_b.shape or not np.allclose(times_a, times_b, rtol=0.0, atol=1e-6):
        problems.append(f"{name}: times {times_a.tolist()} against {times_b.tolist()}")
    values_a, values_b = a["Values"][()], b["Values"][()]
    if values_a.shape != values_b.shape:
        problems.append(f"{name}: shape {values_a.shape} against {values_b.shape}")
        return problems
    null_a, null_b = values_a == NULL, values_b == NULL
    pattern = np.count_nonzero(null_a != null_b)
    if pattern:
        problems.append(f"{name}: {pattern} values are -999 in one file only")
    both = ~(null_a | null_b)
    if np.any(both):
        difference = np.abs(values_a[both].astype(np.float64) - values_b[both].astype(np.float64))
        largest = float(np.max(difference))
        if not largest <= tolerance:
            problems.append(f"{name}: values differ by up to {largest:g} (tolerance {tolerance:g})")
    return problems


def compare(file_a, file_b, group, tolerance):
    problems = []
    with h5py.File(file_a, "r") as fa, h5py.File(file_b, "r") as fb:
        if group not in fa or group not in fb:
            return [f"group {group} missing in {file_a if group not in fa else file_b}"]
        sets_a, sets_b = datasets(fa[group]), datasets(fb[group])
        for name in sorted(set(sets_a) - set(sets_b)):
            problems.append(f"{name}: only in {file_a}")
        for name in sorted(set(sets_b) - set(sets_a)):
            problems.append(f"{name}: only in {file_b}")
        for name in sorted(set(sets_a) & set(sets_b)):
            problems.extend(compare_dataset(name, sets_a[name], sets_b[name], tolerance))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(
        description="Compares two hot start files of XUR (Hot_Start.h5, written by a run with hot start output).",
        epilog="The files agree when they hold the same datasets under the group and its subgroups (a "
        "mesh's cells under Cells/), each with the same time steps, the same -999.0 (null) pattern and "
        "values that differ by at most T wherever both are set. "
        "Differences are listed one per line, then their count. Exit status 0 when the files agree "
        '("files agree"), 1 when they differ, 2 when a file cannot be read. Needs Debian\'s python3 '
        "(/usr/bin/python3) with h5py and numpy.",
    )
    parser.add_argument("file_a", metavar="FILE_A", help="the first hot start file")
    parser.add_argument("file_b", metavar="FILE_B", help="the second hot start file")
    parser.add_argument("--tolerance", type=float, default=1e-6, metavar="T",
                        help="largest absolute difference of two values that agree (default 1e-6)")
    parser.add_argument("--group", default="Datasets", metavar="GROUP",
                        help="the group whose datasets are compared (default Datasets)")
    args = parser.parse_args(argv)
    try:
        problems = compare(args.file_a, args.file_b, args.group, args.tolerance)
    except (OSError, KeyError) as error:
        print(f"cannot compare: {error}")
        return 2
    for line in problems:
        print(line)
    print("files agree" if not problems else f"{len(problems)} difference(s)")
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
