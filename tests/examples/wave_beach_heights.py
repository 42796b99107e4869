"""The wave_beach example's heights against linear shoaling.

Reads the Height dataset of the example's wave data file (beach_out.h5)
and the depths of its depth file (beach.dep) in the run folder that
run_example.sh left, and checks the middle row's height, interpolated
linearly in depth, at h = 10, 5 and 3 m against H0 sqrt(Cg(20 m) / Cg(h)),
H0 = 0.5 m at 0.10 Hz (exact dispersion by Newton's method; Dean and
Dalrymple 1991, ch. 4): 0.5360, 0.6053 and 0.6739 m, each record within
1.5 %. Exit status 77 (skipped) without h5py and numpy.

Usage: wave_beach_heights.py <run folder>
"""

import os
import sys

try:
    import h5py
    import numpy as np
except ImportError:
    print("no h5py or numpy: skipped")
    sys.exit(77)

G = 9.806
H0, F, D0 = 0.5, 0.10, 20.0
CASES = ((10.0, 0.5360), (5.0, 0.6053), (3.0, 0.6739))


def group_speed(f, h):
    w = 2.0 * np.pi * f
    k = w * w / G
    for _ in range(100):
        k -= (G * k * np.tanh(k * h) - w * w) / (G * np.tanh(k * h) + G * k * h / np.cosh(k * h) ** 2)
    return w / k * (0.5 + k * h / np.sinh(2.0 * k * h))


def main():
    run = sys.argv[1]
    with open(os.path.join(run, "beach.dep")) as f:
        ni, nj = (int(v) for v in f.readline().split()[:2])
        depth = np.array(f.read().split(), dtype=float).reshape(nj, ni)
    with h5py.File(os.path.join(run, "beach_out.h5"), "r") as f:
        heights = np.array(f["Dataset/Height/Values"])
    failures = 0
    for record, values in enumerate(heights, start=1):
        row = nj // 2 - 1
        h_row, d_row = values.reshape(nj, ni)[row], depth[row]
        wet = d_row > 0.0
        for h, expected in CASES:
            theory = H0 * np.sqrt(group_speed(F, D0) / group_speed(F, h))
            model = float(np.interp(h, d_row[wet][::-1], h_row[wet][::-1]))
            good = abs(theory - expected) < 5e-4 and abs(model - expected) <= 0.015 * expected
            failures += not good
            print(f"record {record} h {h:4.1f} m: height {model:.4f} m, linear shoaling {theory:.4f} m, "
                  f"expected {expected:.4f} m ({100.0 * (model / expected - 1.0):+.2f} %){'' if good else '  FAIL'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
