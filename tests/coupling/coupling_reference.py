"""Independent reference values for the flow side's wave formulas.

Solved here in double precision with numpy, from the textbook relations:
  dispersion  the root of (omega - k Ue)^2 = g k tanh(k h), Ue the current
              along the wave, by Newton's method started in deep water
              and checked by its residual, for g = 9.81 and g = 9.806:
              period depth Ue k(9.81) k(9.806)
  jonswap     the JONSWAP spectrum of H = 1 m, Tp 20 s, gamma 3.3 on the
              97 relative frequencies 0.2, 0.25, ... 5 of the peak: m0 over
              H^2 / 16, and the near-bed Urms in 0.5 m of water by linear
              theory, sum of S (2 pi f / sinh kh)^2 df
  update      linear theory at 8 s in 2 m for the per-step wave fields:
              H L Ub Urep us, with k the root for g = 9.806, U_b = pi H /
              (T sinh kh) (H at most 0.78 h) and the mass-flux velocity (g/16) H^2 / (c h)

Usage: coupling_reference.py dispersion|jonswap|update
Prints one case per line, blank-separated numbers.
"""

import math
import sys

import numpy as np


def wavenumber(omega, h, ue, g):
    """Root of (omega - k ue)^2 = g k tanh(kh) with omega - k ue > 0."""
    k = max(omega * omega / g, omega / math.sqrt(g * h))
    for _ in range(200):
        w = omega - k * ue
        f = g * k * np.tanh(k * h) - w * w
        df = g * (np.tanh(k * h) + k * h / np.cosh(min(k * h, 300.0)) ** 2) + 2.0 * w * ue
        step = f / df
        k -= step
        if abs(step) < 1e-15 * k:
            break
    w = omega - k * ue
    assert w > 0 and abs(w * w - g * k * np.tanh(k * h)) < 1e-10 * omega * omega
    return k


def dispersion():
    for period in (4.0, 6.0, 10.0, 16.0):
        for depth in (0.5, 2.0, 10.0, 40.0):
            for ue in (-1.0, -0.3, 0.0, 0.5, 1.0):
                omega = 2.0 * math.pi / period
                print(period, depth, ue, wavenumber(omega, depth, ue, 9.81), wavenumber(omega, depth, ue, 9.806))


def jonswap():
    H, tp, gamma, h = 1.0, 20.0, 3.3, 0.5
    fp = 1.0 / tp
    A = 0.20519374 * H * H * fp**4
    r = 0.2 + 0.05 * np.arange(97)
    f = r * fp
    c = np.where(r > 1.0, 0.0162, 0.0098)
    S = A * f**-5 * np.exp(-1.25 / r**4) * gamma ** np.exp(-((r - 1.0) ** 2) / c)
    m0 = np.sum(S) * 0.05 * fp
    k = np.array([wavenumber(2.0 * math.pi * fi, h, 0.0, 9.81) for fi in f])
    Su = S * (2.0 * math.pi * f / np.sinh(k * h)) ** 2
    print(m0 / (H * H / 16.0), math.sqrt(2.0 * 0.05 * fp * np.sum(Su)))


def update():
    T, h = 8.0, 2.0
    k = wavenumber(2.0 * math.pi / T, h, 0.0, 9.806)
    L = 2.0 * math.pi / k
    for H in (1.0, 1.76):
        ub = math.pi * min(H, 0.78 * h) / (T * math.sinh(k * h))
        s = math.sqrt(h / 9.81)
        urep = 0.19 * (1.0 + math.tanh(1.34 - 7.76 * s / T)) * H / s
        us = 9.81 / 16.0 * H * H / (L / T) / h
        print(H, L, ub, urep, us)


if __name__ == "__main__":
    {"dispersion": dispersion, "jonswap": jonswap, "update": update}[sys.argv[1]]()
