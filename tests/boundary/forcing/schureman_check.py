#!/usr/bin/env python3
"""Node factors and equilibrium arguments after Schureman (1958), Manual of
Harmonic Analysis and Prediction of Tides, US C&GS Special Publication 98,
checked against the year table of the tidal constituent table.

Independent of the model's formulas: the mean longitudes are Schureman's
Table 1 polynomials in Julian centuries from Greenwich mean noon,
1899 December 31; I, nu and xi come from the geometry of the equator, the
ecliptic and the moon's orbit (obliquity 23.452 degrees, inclination
5.145 degrees) instead of their series; nu' and 2nu'' and the node factors
are Schureman's own expressions.

Usage: schureman_check.py TABLE.inc
Prints the largest differences; exits 1 when a factor differs by more than
0.002 or an argument by more than 0.05 degrees.
"""

import datetime
import math
import re
import sys

D2R = math.pi / 180.0
OMEGA = 23.452 * D2R  # obliquity of the ecliptic
INCL = 5.145 * D2R    # inclination of the moon's orbit to the ecliptic


def mean_longitudes(year):
    """s, h, p, N in degrees at 00:00 on 1 January."""
    days = (datetime.date(year, 1, 1) - datetime.date(1899, 12, 31)).days - 0.5
    t = days / 36525.0
    sec = 1.0 / 3600.0
    s = 270.0 + 26 / 60 + 11.72 * sec + (1336 * 360 + 1108411.20 * sec) * t + 9.09 * sec * t * t
    h = 279.0 + 41 / 60 + 48.04 * sec + 129602768.13 * sec * t + 1.089 * sec * t * t
    p = 334.0 + 19 / 60 + 40.87 * sec + (11 * 360 + 392515.94 * sec) * t - 37.24 * sec * t * t
    n = 259.0 + 10 / 60 + 57.12 * sec - (5 * 360 + 482912.63 * sec) * t + 7.58 * sec * t * t
    return s % 360, h % 360, p % 360, n % 360


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def unit(a):
    n = math.sqrt(dot(a, a))
    return tuple(x / n for x in a)


def orbit_terms(n_deg):
    """I, nu, xi in degrees from the three planes, in ecliptic coordinates
    with x towards the vernal equinox."""
    n = n_deg * D2R
    pole = (0.0, math.sin(OMEGA), math.cos(OMEGA))                  # of the equator
    node = (math.cos(n), math.sin(n), 0.0)                           # ascending node on the ecliptic
    normal = (math.sin(INCL) * math.sin(n), -math.sin(INCL) * math.cos(n), math.cos(INCL))  # of the orbit
    incl = math.acos(dot(pole, normal))
    a = unit(cross(pole, normal))                                    # ascending intersection with the equator
    x = (1.0, 0.0, 0.0)
    nu = math.atan2(dot(cross(x, a), pole), dot(x, a))               # right ascension of the intersection
    # xi: the node's longitude less the arc of the orbit from the
    # intersection to the node.
    arc = math.atan2(dot(cross(a, node), normal), dot(a, node))
    xi = n - arc
    return incl / D2R, nu / D2R, (xi / D2R + 180.0) % 360.0 - 180.0


def constituents(year):
    s, h, p, n = mean_longitudes(year)
    i_deg, nu, xi = orbit_terms(n)
    i = i_deg * D2R
    nur = nu * D2R
    nu1 = math.atan2(math.sin(2 * i) * math.sin(nur), math.sin(2 * i) * math.cos(nur) + 0.3347) / D2R
    nu2x2 = math.atan2(math.sin(i) ** 2 * math.sin(2 * nur), math.sin(i) ** 2 * math.cos(2 * nur) + 0.0727) / D2R
    t = 180.0  # hour angle of the mean sun at 00:00
    fm2 = math.cos(i / 2) ** 4 / 0.9154
    fo1 = math.sin(i) * math.cos(i / 2) ** 2 / 0.3800
    fk1 = math.sqrt(0.8965 * math.sin(2 * i) ** 2 + 0.6001 * math.sin(2 * i) * math.cos(nur) + 0.1006)
    fk2 = math.sqrt(19.0444 * math.sin(i) ** 4 + 2.7702 * math.sin(i) ** 2 * math.cos(2 * nur) + 0.0981)
    u = 2 * xi - 2 * nu
    return {
        'M2': (fm2, 2 * t - 2 * s + 2 * h + u),
        'S2': (1.0, 2 * t),
        'N2': (fm2, 2 * t - 3 * s + 2 * h + p + u),
        'K1': (fk1, t + h - 90 - nu1),
        'M4': (fm2 ** 2, 2 * (2 * t - 2 * s + 2 * h + u)),
        'O1': (fo1, t - 2 * s + h + 90 + 2 * xi - nu),
        'MF': (math.sin(i) ** 2 / 0.1578, 2 * s - 2 * xi),
        'MM': ((2 / 3 - math.sin(i) ** 2) / 0.5021, s - p),
        'P1': (1.0, t - h + 90),
        'Q1': (fo1, t - 3 * s + h + p + 90 + 2 * xi - nu),
        'SA': (1.0, h),
        'K2': (fk2, 2 * t + 2 * h - nu2x2),
    }


ORDER = ['M2', 'S2', 'N2', 'K1', 'M4', 'O1', 'M6', 'MK3', 'S4', 'MN4', 'NU2', 'S6', 'MU2', '2N2', 'OO1',
         'LDA2', 'S1', 'M1', 'J1', 'MM', 'SSA', 'SA', 'MSF', 'MF', 'RHO1', 'Q1', 'T2', 'R2', '2Q1', 'P1',
         '2SM2', 'M3', 'L2', '2MK3', 'K2', 'M8', 'MS4']


def read_table(path):
    text = open(path).read()
    rows = {}
    for year, f, a in re.findall(r'\{(\d+),\s*\{([^}]*)\},\s*\{([^}]*)\}', text):
        values = lambda v: [float(x.strip().rstrip('f')) for x in v.split(',')]
        rows[int(year)] = (values(f), values(a))
    return rows


def main():
    rows = read_table(sys.argv[1])
    if sorted(rows) != list(range(1850, 2051)):
        print('table does not hold the years 1850 to 2050')
        return 1
    worst_f = worst_a = (0.0, None, None)
    for year, (factors, args) in rows.items():
        for name, (f, a) in constituents(year).items():
            k = ORDER.index(name)
            df = abs(factors[k] - f)
            da = abs((args[k] - a + 180.0) % 360.0 - 180.0)
            if df > worst_f[0]:
                worst_f = (df, year, name)
            if da > worst_a[0]:
                worst_a = (da, year, name)
    m2 = constituents(2000)['M2']
    print('2000 M2 %.4f %.3f' % (m2[0], m2[1] % 360))
    print('largest factor difference %.4f (%s %s)' % worst_f)
    print('largest argument difference %.4f (%s %s)' % worst_a)
    return 0 if worst_f[0] <= 0.002 and worst_a[0] <= 0.05 else 1


if __name__ == '__main__':
    sys.exit(main())
