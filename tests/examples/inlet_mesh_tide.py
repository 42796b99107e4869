"""The inlet_mesh example: the basin's tide against the ocean's.

Reads the observation elements' levels (inlet_mesh_eta.txt: time in hours,
then element 589 in the ocean in front of the inlet, 619 in the middle of
the inlet, 679 at the basin's far wall) in the run folder that
run_example.sh left, and fits the tide's harmonic (3 h) over the last two
periods (9 to 15 h: the ramp ends at 3 h and the free oscillation of the
basin decays as exp(-k t / 2), below 0.5 % by 9 h).

The lumped inlet model (Helmholtz's resonator with friction; Keulegan's
inlet with inertia, its friction linear). The basin of area A = 4e6 m^2 is
short against the tide's wave length (2 km against 3 h sqrt(g h) = 75 km),
so its level eta_b rises as one: A d eta_b/dt = Q, the flow through the
inlet. Without advection, the momentum equation is linear everywhere,
du/dt + k u = -g grad eta (k the linear friction, 0.0005 1/s), so along a
path from the ocean point to the basin
    g (eta_o - eta_b) = (d/dt + k) Q Le / (W h),
with W = 300 m and h = 5 m the inlet's width and depth and Le its
effective length: the inlet's L = 2000 m and the lengths over which the
flow gathers in front of it and spreads behind it. For a tide
exp(i w t) (w = 2 pi / 3 h):
    eta_o / eta_b = 1 - w^2 / w0^2 + i w k / w0^2,   w0^2 = g W h / (Le A).
The gathering and spreading: a channel of width W opening into a
half-plane (conformal map z = (W/pi)(sqrt(s^2 - 1) + asin(1/s)), the flow
a source at s = 0) adds (W/pi)(ln(pi r / (2 W)) + 1) between the mouth and
radius r: the ocean point, r = 550 m, 196 m. In the basin, a half-disc of
the basin's area (R = sqrt(2 A / pi) = 1596 m) filled from its centre,
averaged over its area: (W/pi)(ln(pi R / (2 W)) + 1/4) = 227 m. The
ocean is no half-plane: its forced west side, D = 1 km from the mouth,
holds the level (an image sink at 2 D: (W/pi) ln(2 D / (2 D - r)) = 31 m),
and its north and south walls, 1 km from the mouth, turn the flow (an
image at 2 km beyond each, with its own image behind the west side:
2 (W/pi)(ln(2074 / 2000) + ln(2828 / 2470)) = 33 m):
Le = 2487 m, w0 = 2 pi / 87 min, and
    gain eta_b / eta_o = 1.257, the basin lagging by 14.3 degrees.
Tolerances: the half-disc and the images only estimate the real ocean and
square basin, and a corner of the mesh's inlet carries the flow over a few
triangles: Le is known to about 10 % (250 m), which moves the gain by
0.025 and the lag by 1.9 degrees; a step of 60 s damps a little more
(some 0.5 degree of lag). So the gain within 0.03 and the lag within 3
degrees. Sharper, because it holds whatever Le: the ratio of the
friction's part to the inertia's, Im / (1 - Re) of eta_o / eta_b, is
k / w = 0.859, within 5 % (the time step's damping: 3.4 % at 60 s, under
1 % at 30 s).
A basin that did not keep its water, a friction or an inertia of the
wrong size, or a tide that did not pass the inlet fails one of these.
The level in the middle of the inlet lies between the two (its head about
half of the whole). Exit status 77 (skipped) without numpy.

Usage: inlet_mesh_tide.py <run folder>
"""

import os
import sys

try:
    import numpy as np
except ImportError:
    print("no numpy: skipped")
    sys.exit(77)

G, W, H, L, AREA, K = 9.81, 300.0, 5.0, 2000.0, 4.0e6, 5.0e-4
PERIOD_H = 3.0
OMEGA = 2.0 * np.pi / (PERIOD_H * 3600.0)


def effective_length():
    r, d, s = 550.0, 1000.0, 1000.0  # ocean point, west side and side walls from the mouth
    ocean = W / np.pi * (np.log(np.pi * r / (2.0 * W)) + 1.0)
    radius = np.sqrt(2.0 * AREA / np.pi)
    basin = W / np.pi * (np.log(np.pi * radius / (2.0 * W)) + 0.25)
    west = W / np.pi * np.log(2.0 * d / (2.0 * d - r))
    walls = 2.0 * W / np.pi * (np.log(np.hypot(r, 2.0 * s) / (2.0 * s))
                               + np.log(np.hypot(2.0 * d, 2.0 * s) / np.hypot(2.0 * d - r, 2.0 * s)))
    return L + ocean + basin + west + walls


def harmonic(t, y):
    """The complex amplitude of the tide's harmonic, a exp(i w t)."""
    w = 2.0 * np.pi / PERIOD_H
    a = np.c_[np.cos(w * t), np.sin(w * t), np.ones_like(t)]
    c, *_ = np.linalg.lstsq(a, y, rcond=None)
    return complex(c[0], -c[1])


def main():
    data = np.loadtxt(os.path.join(sys.argv[1], "inlet_mesh_eta.txt"), comments="%")
    last = data[data[:, 0] >= 9.0 - 1e-6]
    if len(last) < 60 or data[-1, 0] < 15.0 - 1e-6:
        print(f"too few records over 9 to 15 h: {len(last)}")
        return 1
    ocean, middle, basin = (harmonic(last[:, 0], last[:, c]) for c in (1, 2, 3))
    ratio = basin / ocean
    gain, lag = abs(ratio), -np.degrees(np.angle(ratio))

    le = effective_length()
    w0sq = G * W * H / (le * AREA)
    expected = 1.0 / (1.0 - OMEGA**2 / w0sq + 1j * OMEGA * K / w0sq)
    gain_0, lag_0 = abs(expected), -np.degrees(np.angle(expected))
    z = 1.0 / ratio
    friction_to_inertia = z.imag / (1.0 - z.real)
    head = (ocean - middle) / (ocean - basin)

    print(f"ocean tide {abs(ocean):.4f} m, basin tide {abs(basin):.4f} m")
    print(f"gain {gain:.4f} (lumped model {gain_0:.4f}), lag {lag:.2f} deg (lumped model {lag_0:.2f} deg)")
    print(f"effective length {le:.0f} m; friction over inertia {friction_to_inertia:.4f} (k / w {K / OMEGA:.4f})")
    print(f"head at the middle of the inlet: {abs(head):.3f} of the whole")
    failures = 0
    if abs(gain - gain_0) > 0.03:
        print("FAIL: gain")
        failures += 1
    if abs(lag - lag_0) > 3.0:
        print("FAIL: lag")
        failures += 1
    if abs(friction_to_inertia / (K / OMEGA) - 1.0) > 0.05:
        print("FAIL: friction over inertia")
        failures += 1
    if not 0.3 < abs(head) < 0.7:
        print("FAIL: the level in the middle of the inlet")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
