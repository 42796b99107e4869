"""The weir_basins example's weir against its own law at the measured levels.

Reads the weir's flow (fort.108: time in hours, flow in m^3/s, every step,
positive into the inner basin) and the levels either side of it
(weir_basins_eta.txt: cell 99 on the sea side, cell 101 on the inner
side, every step) in the run folder that run_example.sh left. A weir
passes, per metre of its face, q = (1 - E) C sqrt(g) H^1.5 (Henderson
1966, ch. 6: the broad-crested weir), H the head of the higher side over
the crest (0 m), with the drowning factor E = exp(-8.5 dh / H) of the
difference dh of the two levels, which takes the flow to 0 as the levels
meet; here C = 0.5443 both ways and the face is one cell, 50 m wide.

At every step the written flow must be the law's at the written levels,
within what the writing leaves unknown: each level is written to five
significant digits (ES11.4), so the law is evaluated with each level moved
by half a unit of its last digit, and the flow may differ from the law's
by the sum of the two largest changes; to that come the roundings of the
program's single-precision arithmetic, a few units of 1.2e-7 of the flow
(8 taken). The run must also show the weir at work both ways, freely
(E < 0.01) and drowned (E > 0.5). Draws the flow and the law against time
and the two levels (weir_basins_discharge.png) when matplotlib is there.
Exit status 77 (skipped) without numpy.

Usage: weir_basins_discharge.py <run folder>
"""

import os
import sys

try:
    import numpy as np
except ImportError:
    print("no numpy: skipped")
    sys.exit(77)

C, G, WIDTH, CREST = 0.5443, 9.81, 50.0, 0.0
FLOAT32_UNITS = 8.0 * 1.1920929e-7


def law(sea, inner):
    """The weir's flow (m^3/s, positive into the inner basin) and its drowning factor."""
    high, low = np.maximum(sea, inner), np.minimum(sea, inner)
    head = np.maximum(0.0, high - CREST)
    drowning = np.exp(-8.5 * (high - low) / (head + 1e-15))
    return np.sign(sea - inner) * (1.0 - drowning) * C * np.sqrt(G) * head ** 1.5 * WIDTH, drowning


def half_unit(v):
    """Half a unit of the last digit of ES11.4 (five significant digits)."""
    a = np.abs(v)
    exponent = np.floor(np.log10(np.where(a > 0.0, a, 1.0)))
    return np.where(a > 0.0, 0.5e-4 * 10.0 ** exponent, 0.0)


def main():
    folder = sys.argv[1]
    flows = np.loadtxt(os.path.join(folder, "fort.108"))
    levels = np.loadtxt(os.path.join(folder, "weir_basins_eta.txt"), comments="%")[1:]  # the start has no flow
    if len(flows) != len(levels) or len(flows) < 100:
        print(f"{len(flows)} flows for {len(levels)} level records")
        return 1
    if np.abs(flows[:, 0] - levels[:, 0]).max() > 1e-4:
        print("the flows and levels are not of the same steps")
        return 1
    hours, flow = flows[:, 0], flows[:, 1]
    sea, inner = levels[:, 1], levels[:, 2]
    expected, drowning = law(sea, inner)
    moved = []
    for ds, di in ((half_unit(sea), 0.0), (-half_unit(sea), 0.0), (0.0, half_unit(inner)), (0.0, -half_unit(inner))):
        moved.append(np.abs(law(sea + ds, inner + di)[0] - expected))
    allowed = np.maximum(moved[0], moved[1]) + np.maximum(moved[2], moved[3]) + FLOAT32_UNITS * np.abs(flow)
    error = np.abs(flow - expected)
    worst = int(np.argmax(error / np.maximum(allowed, 1e-30)))
    free = (drowning < 0.01) & (np.abs(flow) > 0.1)
    drowned = (drowning > 0.5) & (np.abs(flow) > 0.01)
    print(f"flow from {flow.min():.3f} to {flow.max():.3f} m^3/s over {len(flow)} steps; "
          f"{free.sum()} steps free, {drowned.sum()} drowned")
    print(f"largest difference from the law {error.max():.2e} m^3/s (rms {np.sqrt(np.mean(error ** 2)):.2e}); "
          f"at {hours[worst]:.4f} h {flow[worst]:.6f} against {expected[worst]:.6f} m^3/s, "
          f"{error[worst]:.2e} of {allowed[worst]:.2e} allowed")
    ok = bool(np.all(error <= allowed)) and flow.max() > 1.0 and flow.min() < -1.0 and free.any() and drowned.any()
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return 0 if ok else 1
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(8, 5), sharex=True)
    top.plot(hours, flow, label="weir flow (fort.108)")
    top.plot(hours, expected, "--", label="weir law at the written levels")
    top.set_ylabel("flow in (m^3/s)")
    top.legend(fontsize="small")
    bottom.plot(hours, sea, label="sea side (cell 99)")
    bottom.plot(hours, inner, label="inner side (cell 101)")
    bottom.axhline(CREST, color="0.5", linewidth=0.8, label="crest")
    bottom.set_xlabel("time (h)")
    bottom.set_ylabel("level (m)")
    bottom.legend(fontsize="small")
    fig.savefig(os.path.join(folder, "weir_basins_discharge.png"), dpi=100, bbox_inches="tight")
    plt.close(fig)
    print(f"{os.path.join(folder, 'weir_basins_discharge.png')}: the weir's flow and the levels either side")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
