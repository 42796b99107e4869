"""Independent reference values for the wave physics tests.

Solved here in double precision with numpy, from the textbook relations:
  dispersion  the root of (omega - k U cos(theta - phi))^2 = g k tanh(k h)
              by Newton's method started in deep water, checked by the
              residual; c = sigma / k, cg = n c, n = 1/2 + kh / sinh(2 kh)
  breaking    the implicit fraction of breaking waves of Battjes and
              Janssen (1978), (1 - Q) / ln Q = -(Hrms / Hm)^2, by bisection;
              the truncated-Rayleigh fraction with math.erf
  stresses    radiation stresses (Longuet-Higgins and Stewart, 1964) and
              energy fluxes of a small spectrum on one row
  refraction  the depth-induced turning rate (Holthuijsen 2007, 9.4),
              c_theta = (1/k)(d sigma/dh)(sin theta dh/dx - cos theta dh/dy),
              with d sigma/dh a central difference of sigma(h) =
              sqrt(g k tanh kh) at fixed k, over a bin width of 5 degrees
  refraction_current  the same under a uniform current, k of each face
              the root of the relation with the current along that face

Usage: wave_reference.py dispersion|breaking|stresses|refraction|refraction_current
Prints one case per line, blank-separated numbers.
"""

import math
import sys

import numpy as np

G = 9.806


def wavenumber(omega, h, ud=0.0):
    """Root of (omega - k ud)^2 = g k tanh(kh) with omega - k ud > 0."""
    k = max(omega * omega / G, omega / math.sqrt(G * h))
    for _ in range(200):
        w = omega - k * ud
        f = w * w - G * k * np.tanh(k * h)
        df = -2.0 * ud * w - G * np.tanh(k * h) - G * k * h / np.cosh(min(k * h, 300.0)) ** 2
        step = f / df
        k -= step
        if abs(step) < 1e-15 * k:
            break
    w = omega - k * ud
    assert w > 0 and abs(w * w - G * k * np.tanh(k * h)) < 1e-10 * omega * omega
    return k


def speeds(k, h):
    sigma = math.sqrt(G * k * np.tanh(k * h))
    n = 0.5 + k * h / np.sinh(2 * k * h) if 2 * k * h < 700 else 0.5
    return sigma, sigma / k, n * sigma / k


def dispersion():
    # period s, depth m, current u v m/s, wave direction degrees
    cases = []
    for period in (2.0, 5.0, 8.0, 12.0):
        for depth in (1.0, 3.0, 10.0, 25.0, 100.0):
            for u, v, theta in ((0.5, 0.0, 0.0), (-0.5, 0.0, 0.0), (0.3, -0.4, 30.0),
                                (0.0, 1.0, 60.0), (1.0, 0.0, 80.0), (-0.4, 0.3, 150.0)):
                cases.append((period, depth, u, v, theta))
    for period, depth, u, v, theta in cases:
        omega = 2 * math.pi / period
        t = math.radians(theta)
        ud = u * math.cos(t) + v * math.sin(t)
        k = wavenumber(omega, depth, ud)
        sigma, c, cg = speeds(k, depth)
        if ud + cg <= 0:
            continue
        print(period, depth, u, v, theta, repr(k), repr(sigma), repr(c), repr(cg))


def implicit_fraction(r):
    """Q of (1 - Q) / ln Q = -r^2 (r = Hrms / Hm), by bisection."""
    if r >= 1.0:
        return 1.0
    lo, hi = 1e-300, 1.0 - 1e-15
    for _ in range(200):
        m = 0.5 * (lo + hi)
        if (1 - m) / math.log(m) + r * r > 0:
            lo = m
        else:
            hi = m
    return 0.5 * (lo + hi)


def breaking():
    # ratio Hrms / Hm and the implicit fraction
    for r in (0.6, 0.7, 0.8, 0.9, 1.0):
        print('implicit', r, repr(implicit_fraction(r)))
    # the truncated-Rayleigh form with the model's constants:
    # depth, Hm, Hrms, fr -> P (limited to 0..1) and the dissipation
    a = 4.0 / (3.0 * math.sqrt(2.0))
    c = 3.0 * math.sqrt(2.0) * 9.81 / 16.0
    for h, hm, hrms, fr in ((2.0, 1.4, 0.8, 0.1), (3.0, 2.0, 0.9, 0.125), (1.0, 0.75, 0.6, 0.2),
                            (5.0, 3.0, 1.0, 0.08), (0.5, 0.4, 0.45, 0.3)):
        b = hm / hrms
        p = 1 + a * (1.5 * b + b ** 3) * math.exp(-b * b) - math.erf(b)
        p = min(max(p, 0.0), 1.0)
        print('erf', h, hm, hrms, fr, repr(p), repr(-c * fr * p * hrms ** 3 / h))


def stresses():
    # One row, depth h, a spectrum of three frequencies and five bins:
    # m0 per bin, directions and wavenumbers from the exact dispersion.
    h = 4.0
    freqs = (0.08, 0.125, 0.2)
    dirs = (-40.0, -15.0, 0.0, 20.0, 55.0)
    print('case', h, len(freqs), len(dirs))
    sxx = syy = sxy = fx = fy = 0.0
    for l, f in enumerate(freqs, 1):
        k = wavenumber(2 * math.pi * f, h)
        n = 0.5 + k * h / math.sinh(2 * k * h)
        cg = n * 2 * math.pi * f / k
        for d, deg in enumerate(dirs, 1):
            e = 0.001 * (l + 2 * d) ** 1.5
            t = math.radians(deg)
            print('bin', l, d, f, deg, repr(e), repr(k))
            en = G * e
            sxx += en * (n * (math.cos(t) ** 2 + 1) - 0.5)
            syy += en * (n * (math.sin(t) ** 2 + 1) - 0.5)
            sxy += en * n * math.sin(t) * math.cos(t)
            fx += en * cg * math.cos(t)
            fy += en * cg * math.sin(t)
    print('sums', repr(sxx), repr(syy), repr(sxy), repr(fx), repr(fy))


def refraction():
    # 10 s waves at 5 m over a bed falling 0.02 m per m along x, at the
    # faces 27.5 and 32.5 degrees of the bin at 30 degrees.
    h, omega, slope = 5.0, 2 * math.pi / 10.0, -0.02
    k = wavenumber(omega, h)
    eps = 1e-4
    sigma = lambda hh: math.sqrt(G * k * math.tanh(k * hh))
    dsig = (sigma(h + eps) - sigma(h - eps)) / (2 * eps)
    dth = math.radians(5.0)
    rates = [dsig / k * math.sin(math.radians(t)) * slope / dth for t in (27.5, 32.5)]
    print('refraction', repr(k), repr(dsig), repr(rates[0]), repr(rates[1]))


def refraction_current():
    # As refraction(), under a current of 3 m/s towards 120 degrees, nearly
    # square to the waves, so that the Doppler shift differs from face to
    # face: the faces 22.5, 27.5 and 32.5 degrees of the bins at 25 and 30.
    h, omega, slope, dth = 5.0, 2 * math.pi / 10.0, -0.02, math.radians(5.0)
    u, v = 3.0 * math.cos(math.radians(120.0)), 3.0 * math.sin(math.radians(120.0))
    out = []
    for face in (22.5, 27.5, 32.5):
        t = math.radians(face)
        k = wavenumber(omega, h, u * math.cos(t) + v * math.sin(t))
        eps = 1e-4
        sigma = lambda hh: math.sqrt(G * k * math.tanh(k * hh))
        dsig = (sigma(h + eps) - sigma(h - eps)) / (2 * eps)
        out.append(dsig / k * math.sin(t) * slope / dth)
    print('refraction_current', repr(u), repr(v), *(repr(r) for r in out))


if __name__ == '__main__':
    {'dispersion': dispersion, 'breaking': breaking, 'stresses': stresses,
     'refraction': refraction, 'refraction_current': refraction_current}[sys.argv[1]]()
