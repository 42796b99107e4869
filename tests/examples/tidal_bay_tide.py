"""The tidal_bay example: the tide in front of the mouth, and the continued run.

1. The tide. The run's summary lists each constituent's speed, amplitude
   A, phase g, node factor f and equilibrium argument V (the values for the
   start year, referred to 00:00 on 1 January); the west column is forced
   with the sum S(t) = sum f A cos(w (t + T0) + V - g), where T0 is the
   hours from 1 January to the start date of the card file (computed here
   from the calendar). Over the record after the half-day ramp, the level
   in front of the mouth (tidal_bay_eta.txt, column 11 of row 10, 10 min
   apart) is fitted by least squares with c0 + c1 t + a S(t) + b Q(t),
   where Q is the sum with sines; the gain is sqrt(a^2 + b^2) and the lag
   atan2(b, a) (the same gain and lag for every constituent, which holds
   while the basin is far shorter than the tidal wavelength, about 400 km
   here; c0 and c1 take the slow wind set-up).
   Expected gain: the water between the boundary and the cell must push
   the flood into everything east of the cell, so the level there leads
   by the inertial rise a w^2 / (g W) * integral of A_east(x) / h(x) dx
   over the 3 km from the boundary's cell centres to the cell (W = 6 km
   the width, A_east the wet area east of x, 53 to 35 km^2, h from 9.9 to
   7.5 m): 0.51 % for M2, 0.55 % for S2, 0.14 % and 0.12 % for K1 and O1;
   weighted by (f A)^2, 1.005. Tolerance 0.01, which a missing node factor
   (M2's is 1.031 in 2014) exceeds.
   Expected lag: quadratic friction over the reach (Manning 0.025, mean
   current 0.06 m/s) lags the level by less than 0.1 degree; a shift of
   the boundary's level by one 120 s step is 1 degree of M2. Tolerance
   1.5 degrees: a phase referred to the wrong origin (the start hour or
   date lost, V left out) is off by tens of degrees.
2. The continuation. tidal_bay_continued.xrcards starts from the hot start
   written at 24 h and runs to 36 h; its levels (tidal_bay_continued_wse.h5)
   equal those of the uninterrupted run (tidal_bay_wse.h5) at the same
   hours within 1e-5 m, with the same land and dry cells.

Exit status 77 (skipped) without numpy and h5py.

Usage: tidal_bay_tide.py <run folder>
"""

import datetime
import os
import re
import sys

try:
    import h5py
    import numpy as np
except ImportError:
    print("no numpy or h5py: skipped")
    sys.exit(77)

RAMP_HOURS = 12.0
GAIN, GAIN_TOL = 1.005, 0.01
LAG_TOL = 1.5
CONTINUED_TOL = 1e-5
NULL = -999.0


def summary_constituents(console):
    """(name, speed deg/h, amplitude, phase deg, factor, argument deg) rows."""
    lines = open(console).read().splitlines()
    start = next(k for k, l in enumerate(lines) if "Nodal Factor" in l and "Eq. Arg." in l)
    rows = []
    for line in lines[start + 2:]:
        w = line.split()
        if len(w) != 7 or not w[0].isdigit():
            break
        rows.append((w[1],) + tuple(float(v) for v in w[2:]))
    return rows


def card_values(cards):
    text = open(cards).read()
    date = re.search(r"^STARTING_DATE_TIME\s+(\S+)\s+(\S+)", text, re.M)
    start = datetime.datetime.fromisoformat(date.group(1) + " " + date.group(2))
    constituents = [(m.group(1), float(m.group(2)), float(m.group(3)))
                    for m in re.finditer(r"^CONSTITUENT\s+(\S+)\s+(\S+)\s+(\S+)", text, re.M)]
    return start, constituents


def check_tide(run):
    failures = 0
    start, asked = card_values(os.path.join(run, "tidal_bay.xrcards"))
    cons = summary_constituents(os.path.join(run, "console.txt"))
    listed = [(c[0], c[2], c[3]) for c in cons]
    if [(n, round(a, 3), round(g, 2)) for n, a, g in asked] != listed:
        print(f"the summary lists {listed}, the cards ask for {asked}")
        failures += 1
    t0 = (start - datetime.datetime(start.year, 1, 1)).total_seconds() / 3600.0

    data = np.loadtxt(os.path.join(run, "tidal_bay_eta.txt"), comments="%")
    t, level = data[:, 0], data[:, 1]
    keep = t >= RAMP_HOURS
    t, level = t[keep], level[keep]
    s, q = np.zeros_like(t), np.zeros_like(t)
    for _, speed, amp, phase, factor, arg in cons:
        angle = np.radians(speed * (t + t0) + arg - phase)
        s += factor * amp * np.cos(angle)
        q += factor * amp * np.sin(angle)
    m = np.column_stack([np.ones_like(t), t - t.mean(), s, q])
    c, *_ = np.linalg.lstsq(m, level, rcond=None)
    gain, lag = np.hypot(c[2], c[3]), np.degrees(np.arctan2(c[3], c[2]))
    rms = np.sqrt(np.mean((level - m @ c) ** 2))
    print(f"start {start}, {t0:.2f} h after 1 January; {len(t)} levels from {t[0]:.2f} to {t[-1]:.2f} h")
    print(f"in front of the mouth: range {np.ptp(level):.4f} m against the sum's {np.ptp(s):.4f} m")
    print(f"gain {gain:.4f} (expected {GAIN} +- {GAIN_TOL}), lag {lag:.3f} deg (expected 0 +- {LAG_TOL}), "
          f"residual {rms * 1000:.2f} mm rms")
    if not (abs(gain - GAIN) <= GAIN_TOL and abs(lag) <= LAG_TOL):
        failures += 1
    return failures


def check_continuation(run):
    def dataset(name):
        with h5py.File(os.path.join(run, name), "r") as f:
            d = f["Simulation/Water_Elevation"]
            return np.array(d["Times"], dtype=float), np.array(d["Values"], dtype=float)

    ta, va = dataset("tidal_bay_wse.h5")
    tb, vb = dataset("tidal_bay_continued_wse.h5")
    if tb.size == 0 or tb[0] != 24.0 or tb[-1] != ta[-1]:
        print(f"the continued run's records are at {tb.tolist()} h")
        return 1
    worst = 0.0
    for k, time in enumerate(tb):
        a = va[int(np.argmin(np.abs(ta - time)))]
        b = vb[k]
        if not np.array_equal(a == NULL, b == NULL):
            print(f"{time} h: the land and dry cells differ")
            return 1
        set_ = a != NULL
        worst = max(worst, float(np.max(np.abs(a[set_] - b[set_]))))
    print(f"continued against uninterrupted, {len(tb)} records from {tb[0]} to {tb[-1]} h: "
          f"levels differ by {worst:.3g} m at most (tolerance {CONTINUED_TOL})")
    return 0 if worst <= CONTINUED_TOL else 1


def main():
    run = sys.argv[1]
    failures = check_tide(run) + check_continuation(run)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
