"""The sediment_hump example's hump against Exner's law at its own transport.

Reads the bed (sediment_hump_morph.h5, Depth) and the transport
(sediment_hump_sed.h5, Total_Sediment_Transport, kg/m/s) every 6 minutes
in the run folder that run_example.sh left; each record's rows are
averaged across the channel (its walls pass nothing, so the channel is one
dimensional in these means). Exner's balance of the bed, with the bed
change sped up M = 30 times, porosity n = 0.4 and grain density
rho_s = 2650 kg/m^3: (1 - n) rho_s dz/dt = -M dq/dx. Over a window
[a, b] of the channel (x from 150 to 960 m, flat at both ends while the
hump moves), with K = M / ((1 - n) rho_s), the hump's volume
M0 = int (z - z0) dx and first moment M1 = int x (z - z0) dx (z0 the bed
without the hump) change by
  dM0/dt = -K (q(b) - q(a)),
  dM1/dt =  K (int_a^b q dx - b q(b) + a q(a)),
so its centroid X = M1 / M0 moves at the celerity the transport gives.
The check integrates these rates over the records (trapezoidal rule) from
the start of the bed change (1 h) to the end (3 h) and compares the
centroid's celerity with the one the bed shows.

What Exner's balance leaves out: the sediment the water column holds,
h C / bt, which the moving hump carries along. Its change takes
dq/dx c / (bt U) of the exchange with the bed, c the hump's celerity and
U = 1 m/s the current, and the bed moves slower by that share; the ratio
bt of the bed load's velocity to the current is taken no smaller than
0.2, so the bed's celerity may fall short of Exner's by up to
c / (0.2 U) (6 % here) and exceed it by nothing. To that come the
evaluation's own errors: the written transport is the centre product
h u C, within 0.2 % of the face discharges, and the records' trapezoidal
rule moves the result by less than 0.1 % between 6- and 15-minute
records; 1 % is allowed either way. Draws the bed along the channel at
1, 1.5, 2, 2.5 and 3 h (sediment_hump_profiles.png) when matplotlib is
there. Exit status 77 (skipped) without h5py and numpy.

Usage: sediment_hump_celerity.py <run folder>
"""

import os
import sys

try:
    import h5py
    import numpy as np
except ImportError:
    print("no h5py or numpy: skipped")
    sys.exit(77)

NI, NJ, DX = 120, 3, 10.0
MORPH, POROSITY, RHO_S, CURRENT = 30.0, 0.4, 2650.0, 1.0
START, END = 1.0, 3.0  # h: the bed changes from MORPH_START_TIME on
FIRST, LAST = 15, 95  # the window's cells (from 0): x = 150 to 960 m
LEAST_BT, EVALUATION = 0.2, 0.01


def records(path, name):
    with h5py.File(path, "r") as f:
        g = f[f"Simulation/{name}"]
        return g["Times"][:], g["Values"][:]


def main():
    folder = sys.argv[1]
    times, depth = records(os.path.join(folder, "sediment_hump_morph.h5"), "Depth")
    qtimes, transport = records(os.path.join(folder, "sediment_hump_sed.h5"), "Total_Sediment_Transport")
    if len(times) != len(qtimes) or np.abs(times - qtimes).max() > 1e-6:
        print("the bed and transport records are not of the same times")
        return 1
    bed = -depth.reshape(len(times), NJ, NI).mean(axis=1)
    q = transport[:, :, 0].reshape(len(times), NJ, NI).mean(axis=1)
    x = (np.arange(NI) + 0.5) * DX
    flat = -(0.52 + 0.0004 * x)  # grid.args: the bed without the hump
    window = slice(FIRST, LAST + 1)
    a, b = x[FIRST] - DX / 2.0, x[LAST] + DX / 2.0
    k = MORPH / ((1.0 - POROSITY) * RHO_S)
    m0 = (bed - flat)[:, window].sum(axis=1) * DX
    m1 = (x[window] * (bed - flat)[:, window]).sum(axis=1) * DX
    rate0 = -k * (q[:, LAST] - q[:, FIRST])
    rate1 = k * (q[:, window].sum(axis=1) * DX - b * q[:, LAST] + a * q[:, FIRST])
    span = (times >= START - 1e-6) & (times <= END + 1e-6)
    seconds = times[span] * 3600.0
    first, last = np.flatnonzero(span)[[0, -1]]
    exner_m0 = m0[first] + np.trapz(rate0[span], seconds)
    exner_m1 = m1[first] + np.trapz(rate1[span], seconds)
    hours = times[last] - times[first]
    start_x = m1[first] / m0[first]
    measured = (m1[last] / m0[last] - start_x) / hours
    exner = (exner_m1 / exner_m0 - start_x) / hours
    low = exner * (1.0 - exner / 3600.0 / (LEAST_BT * CURRENT)) - EVALUATION * exner
    high = exner * (1.0 + EVALUATION)
    print(f"hump centroid from {start_x:.1f} m at {times[first]:g} h to {m1[last] / m0[last]:.1f} m at "
          f"{times[last]:g} h; volume {m0[first]:.3f} to {m0[last]:.3f} m^3/m (Exner {exner_m0:.3f})")
    print(f"celerity {measured:.2f} m/h, Exner at the written transport {exner:.2f} m/h "
          f"({100.0 * (measured / exner - 1.0):+.2f} %); allowed {low:.2f} to {high:.2f} m/h")
    ok = low <= measured <= high and measured > 0.0
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return 0 if ok else 1
    fig, ax = plt.subplots(figsize=(8, 3.5))
    for hour in (1.0, 1.5, 2.0, 2.5, 3.0):
        r = int(np.argmin(np.abs(times - hour)))
        ax.plot(x, bed[r] - flat, label=f"{times[r]:g} h")
    ax.set_xlim(200, 800)
    ax.set_xlabel("x (m)")
    ax.set_ylabel("bed above the flat bed (m)")
    ax.set_title(f"The hump moving downstream: {measured:.1f} m/h (Exner {exner:.1f} m/h)")
    ax.legend(fontsize="small")
    picture = os.path.join(folder, "sediment_hump_profiles.png")
    fig.savefig(picture, dpi=100, bbox_inches="tight")
    plt.close(fig)
    print(f"{picture}: the bed along the channel at 1 to 3 h")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
