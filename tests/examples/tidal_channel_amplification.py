"""The tidal_channel example's amplification at the closed end.

Reads the observation cells' levels (tidal_channel_eta.txt: time in hours,
then the open end's cell 101 and the closed end's cell 200) in the run
folder that run_example.sh left. Over the last day (after the ramp of a
day and two more days), the ratio of the closed end's range to the open
end's is 1 / cos(k L) for a frictionless channel of length L = 50 km and
depth 10 m under a 12 h tide (k = omega / sqrt(g h); Dean and Dalrymple
1991, ch. 5): 1.347, here within 2 % (the open end's cell centre lies
250 m inside the boundary). Exit status 77 (skipped) without numpy.

Usage: tidal_channel_amplification.py <run folder>
"""

import os
import sys

try:
    import numpy as np
except ImportError:
    print("no numpy: skipped")
    sys.exit(77)

G, H, L, PERIOD = 9.81, 10.0, 50000.0, 12.0 * 3600.0


def main():
    data = np.loadtxt(os.path.join(sys.argv[1], "tidal_channel_eta.txt"), comments="%")
    last = data[data[:, 0] >= 72.0]
    if len(last) < 100:
        print(f"too few records in the last day: {len(last)}")
        return 1
    open_range = np.ptp(last[:, 1])
    closed_range = np.ptp(last[:, 2])
    ratio = closed_range / open_range
    theory = 1.0 / np.cos(2.0 * np.pi / PERIOD / np.sqrt(G * H) * L)
    print(f"open end range {open_range:.4f} m, closed end range {closed_range:.4f} m")
    print(f"amplification {ratio:.4f}, linear theory {theory:.4f}")
    return 0 if abs(ratio / theory - 1.0) < 0.02 else 1


if __name__ == "__main__":
    sys.exit(main())
