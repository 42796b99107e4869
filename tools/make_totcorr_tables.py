#!/usr/bin/python3
"""Writes the stored total-load correction factors of the sediment model.

The suspended-load correction factor Beta_s is the ratio of the suspended
flux over the depth to the product of the depth-averaged velocity and the
depth-integrated concentration,

    Beta_s = int u c dz / (U int c dz),

for a logarithmic velocity profile u ~ ln(z / z0) with the roughness height
z0 = x h, and a concentration profile of parameter y:

  - exponential profile, y = h ws / eps:   c ~ exp(-y z / h)
  - Rouse profile, y = ws / (0.4 u*):      c ~ ((h - z) / z  za / (h - za))^y

Both integrals run from the reference height za = 30 z0 (the Nikuradse
roughness of a log profile, ks = 30 z0) to the surface, and U is the
depth average ln(h / z0) - 1 of the log profile, as in the closed form
below. The model reads the factor from two tables of 120 x 100 values:

    x = 0.0001, 0.0002, ..., 0.0120                      (120 nodes)
    y = 0.01, 1.02, ..., 100.0     exponential profile   (100 nodes)
    y = 0.001, 0.051, ..., 4.951   Rouse profile         (100 nodes)

How the values are made:

1. A base surface. Exponential: the closed form of the integrals,
       L = ln(1/x), X = 30 x y,
       D1 = -E1(X) - ln(30) e^-X,  D2 = -E1(y) - L e^-y,
       F = e^X / ((L - 1)(1 - e^X / e^y)) (D2 - D1),
   held to [0.1, 1] (E1 the exponential integral). Rouse: the same ratio by
   quadrature (midpoint rule in ln z), held to at most 1.
2. A correction. The model's stored factors lie below these surfaces by up
   to 0.072: they carry the effects that the idealised profiles leave out.
   At 25 telling nodes per profile the stored values are known (TELLING
   below), so the correction D = base - telling is known there. Elsewhere
   it is interpolated between the telling nodes, along y first and then
   along x, in proportion to the base value across each interval (so that
   base - D is a linear function of the base there and keeps its trend;
   by the coordinate where the base does not change, and along x of the
   exponential surface linearly in ln x). The exponential correction is
   held to at most 0.009 from x = 0.0026 on, so that the stored values stay
   within 0.01 of the closed form there, rounding included.
3. Values = base - D, rounded to three decimals and held to the bounds of
   the data ([0.492, 1] exponential, [0.414, 1] Rouse), then made never to
   increase along y (both) and never to decrease along x (Rouse). An
   exponential value that rounding lifted above the closed form is lowered
   by 0.001, so the closed form never lies below the stored data.
4. The tool checks the result: the telling values at their nodes, the
   bounds, the trends, and the distance to the closed form (at most 0.072,
   at most 0.01 from x = 0.0026); it fails without writing when one does
   not hold.

Usage: make_totcorr_tables.py [--output FILE]
       (default: src/sediment/transport/totcorr_table_data.cpp of this tree)
The output depends only on this script, so rerunning it leaves the file
unchanged.
"""

import argparse
import os
import sys

import numpy as np

NX, NY = 120, 100
X0, DX = 0.0001, 0.0001
EXP_Y0, EXP_DY = 0.01, 1.01
ROUSE_Y0, ROUSE_DY = 0.001, 0.05

# Telling values: (ix, iy) -> stored value, at ix = 1, 2, 10, 60, 120 and
# iy = 1, 2, 10, 50, 100.
TELLING_IX = [1, 2, 10, 60, 120]
TELLING_IY = [1, 2, 10, 50, 100]
TELLING = {
    'exponential': [
        [0.999, 0.966, 0.777, 0.567, 0.492],
        [1.000, 0.967, 0.771, 0.575, 0.512],
        [1.000, 0.980, 0.783, 0.635, 0.601],
        [1.000, 1.000, 0.924, 0.846, 0.835],
        [1.000, 1.000, 1.000, 1.000, 0.999],
    ],
    'rouse': [
        [0.998, 0.988, 0.865, 0.423, 0.414],
        [1.000, 0.990, 0.879, 0.475, 0.454],
        [1.000, 1.000, 0.917, 0.648, 0.595],
        [1.000, 1.000, 1.000, 0.905, 0.864],
        [1.000, 1.000, 1.000, 1.000, 1.000],
    ],
}
BOUNDS = {'exponential': (0.492, 1.0), 'rouse': (0.414, 1.0)}
CLOSE_FROM_X = 0.0026   # from here the stored exponential values lie within
CLOSE_NEAR = 0.01       # this of the closed form,
CLOSE_FAR = 0.072       # and everywhere within this.

EULER = 0.5772156649015329


def e1(x):
    """The exponential integral E1(x) for x > 0, to double precision."""
    if x <= 1.0:
        s, term = 0.0, 1.0
        for k in range(1, 60):
            term *= -x / k
            s += term / k
        return -EULER - np.log(x) - s
    # Continued fraction by the modified Lentz method.
    b = x + 1.0
    c = 1.0e300
    d = 1.0 / b
    h = d
    for i in range(1, 400):
        a = -float(i * i)
        b += 2.0
        d = 1.0 / (a * d + b)
        c = b + a / c
        delta = c * d
        h *= delta
        if abs(delta - 1.0) < 1e-16:
            break
    return h * np.exp(-x)


def closed_form(x, y):
    """The exponential-profile factor in closed form, held to [0.1, 1]."""
    L = np.log(1.0 / x)
    X = 30.0 * x * y
    d1 = -e1(X) - np.log(30.0) * np.exp(-X)
    d2 = -e1(y) - L * np.exp(-y)
    f = np.exp(X) / ((L - 1.0) * (1.0 - np.exp(X - y))) * (d2 - d1)
    return min(max(f, 0.1), 1.0)


def rouse_factor(x, ys, n=8000):
    """The Rouse-profile factor by quadrature for every y of ys, at most 1."""
    L = np.log(1.0 / x)
    za = 30.0 * x
    t = (np.arange(n) + 0.5) / n
    z = za * np.exp(t * np.log(1.0 / za))   # za .. 1 in equal steps of ln z
    w = z * np.log(1.0 / za) / n            # dz
    u = np.log(z / x)
    shape = (1.0 - z) / z * za / (1.0 - za)
    out = np.empty(len(ys))
    for j, y in enumerate(ys):
        c = shape ** y
        out[j] = np.sum(u * c * w) / ((L - 1.0) * np.sum(c * w))
    return np.minimum(out, 1.0)


def axes(profile):
    x = X0 + DX * np.arange(NX)
    if profile == 'exponential':
        y = EXP_Y0 + EXP_DY * np.arange(NY)
    else:
        y = ROUSE_Y0 + ROUSE_DY * np.arange(NY)
    return x, y


def base_surface(profile):
    x, y = axes(profile)
    if profile == 'exponential':
        return np.array([[closed_form(xi, yj) for yj in y] for xi in x])
    return np.array([rouse_factor(xi, y) for xi in x])


def segment_weights(b, c):
    """Weights t (0 at the first, 1 at the last point) of the points of one
    interval between two telling nodes, with base values b and coordinates
    c: by the base value where it changes across the interval (so that the
    stored value, base minus correction, is a linear function of the base
    value and keeps its trend), else by the coordinate."""
    if abs(b[-1] - b[0]) > 1e-6:
        t = (b - b[0]) / (b[-1] - b[0])
    else:
        t = (c - c[0]) / (c[-1] - c[0])
    return np.clip(t, 0.0, 1.0)


def interpolate(b, c, nodes, known):
    """The correction along one line of base values b and coordinates c,
    from its values `known` at the 0-based indices `nodes`."""
    d = np.empty(len(b))
    for a in range(len(nodes) - 1):
        i, j = nodes[a], nodes[a + 1]
        t = segment_weights(b[i:j + 1], c[i:j + 1])
        d[i:j + 1] = known[a] + t * (known[a + 1] - known[a])
    return d


def correction(profile, base):
    """The correction D of every node, from its values at the telling nodes:
    along y on the telling x nodes first, then along x. Along y, and along
    x for the Rouse profile, by the base value (segment_weights); along x
    for the exponential profile linearly in ln x."""
    x, y = axes(profile)
    tix = list(np.array(TELLING_IX) - 1)
    tiy = list(np.array(TELLING_IY) - 1)
    known = base[np.ix_(tix, tiy)] - np.array(TELLING[profile])
    if known.min() < -5e-4:
        raise SystemExit(f'{profile}: a telling value lies above the base surface')
    known = np.maximum(known, 0.0)
    rows = np.array([interpolate(base[ix], y, tiy, known[a]) for a, ix in enumerate(tix)])  # 5 x NY
    d = np.empty((NX, NY))
    lnx = np.log(x)
    for j in range(NY):
        if profile == 'rouse':
            d[:, j] = interpolate(base[:, j], lnx, tix, rows[:, j])
        else:
            d[:, j] = interpolate(np.zeros(NX), lnx, tix, rows[:, j])
    if profile == 'exponential':
        near = x >= CLOSE_FROM_X - 1e-12
        d[near, :] = np.minimum(d[near, :], CLOSE_NEAR - 0.001)
    return d


def make(profile):
    base = base_surface(profile)
    values = np.round((base - correction(profile, base)) * 1000.0) / 1000.0
    lo, hi = BOUNDS[profile]
    values = np.clip(values, lo, hi)
    if profile == 'exponential':
        lifted = values > base + 1e-12
        values[lifted] -= 0.001
    for _ in range(NX + NY):
        before = values.copy()
        values = np.minimum.accumulate(values, axis=1)       # never up along y
        if profile == 'rouse':
            values = np.maximum.accumulate(values, axis=0)   # never down along x
        if np.array_equal(before, values):
            break
    return np.round(values * 1000.0) / 1000.0, base


def check(profile, values, base):
    """The properties that the model relies on; a list of what fails."""
    faults = []
    x, _ = axes(profile)
    for a, ix in enumerate(TELLING_IX):
        for b, iy in enumerate(TELLING_IY):
            want = TELLING[profile][a][b]
            if abs(values[ix - 1, iy - 1] - want) > 5e-4:
                faults.append(f'{profile}: ({ix}, {iy}) is {values[ix - 1, iy - 1]:.3f}, not {want:.3f}')
    lo, hi = BOUNDS[profile]
    if values.min() < lo - 1e-9 or values.max() > hi + 1e-9:
        faults.append(f'{profile}: values outside [{lo}, {hi}]')
    if np.any(np.diff(values, axis=1) > 1e-9):
        faults.append(f'{profile}: a value increases along y')
    if profile == 'rouse' and np.any(np.diff(values, axis=0) < -1e-9):
        faults.append('rouse: a value decreases along x')
    if profile == 'exponential':
        gap = base - values
        if gap.min() < -1e-9:
            faults.append('exponential: the closed form lies below a stored value')
        if gap.max() > CLOSE_FAR:
            faults.append(f'exponential: the closed form lies {gap.max():.4f} above a stored value')
        near = x >= CLOSE_FROM_X - 1e-12
        if gap[near, :].max() > CLOSE_NEAR + 1e-9:
            faults.append(f'exponential: {gap[near, :].max():.4f} above a stored value from x = {CLOSE_FROM_X}')
    return faults


def source_text(tables):
    lines = [
        '// The stored total-load correction factors Beta_s of the exponential and',
        '// the Rouse concentration profile, 120 x nodes of 100 values each.',
        '// Written by tools/make_totcorr_tables.py, which says how they are made;',
        '// rerun it rather than editing this file.',
        '',
        '#include "sediment/transport/totcorr_table_data.h"',
        '',
        'namespace xur {',
    ]
    names = {'exponential': ('totcorr_exponential_values', 'h ws / eps = 0.01 .. 100'),
             'rouse': ('totcorr_rouse_values', 'Rouse number = 0.001 .. 4.951')}
    for profile in ('exponential', 'rouse'):
        name, yaxis = names[profile]
        values = tables[profile]
        lines.append('')
        lines.append(f'// {profile.capitalize()} profile: per x node (z0/h), the values along {yaxis}.')
        lines.append(f'const real {name}[totcorr_nx * totcorr_ny] = {{')
        for ix in range(NX):
            lines.append(f'    // x = {X0 + DX * ix:.4f}')
            row = values[ix]
            for start in range(0, NY, 10):
                lines.append('    ' + ' '.join(f'{v:.3f}f,' for v in row[start:start + 10]))
        lines.append('};')
    lines.append('')
    lines.append('}  // namespace xur')
    return '\n'.join(lines) + '\n'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, '..', 'src', 'sediment', 'transport', 'totcorr_table_data.cpp')
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--output', default=default, metavar='FILE',
                        help='the C++ file to write (default: src/sediment/transport/totcorr_table_data.cpp of this tree)')
    args = parser.parse_args()

    tables, faults = {}, []
    for profile in ('exponential', 'rouse'):
        values, base = make(profile)
        faults += check(profile, values, base)
        tables[profile] = values
    if faults:
        print('\n'.join(faults))
        return 1
    with open(args.output, 'w') as out:
        out.write(source_text(tables))
    return 0


if __name__ == '__main__':
    sys.exit(main())
