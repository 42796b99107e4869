"""Whole coupled runs on the plane beach against known answers.

Reads the solution files that a coupled run of the beach case left in its
folder (project "beach": beach_wse.h5, beach_vel.h5, beach_wave.h5, and the
wave model's data file beach_out.h5) and checks the middle row (j = 5) at
the last output time, 3 h. The beach: 90 x 10 cells of 5 m, still depth
d = 8 - 0.1 (i - 1) m at x = (i - 1/2) 5 m.

  setup FOLDER        waves straight onshore (Longuet-Higgins and Stewart
                      1964; Bowen, Inman and Simmons 1968):
    - where the breaking indicator is 0 the force is 0 and the level flat
      within 2 mm (no set-down; linear theory's is about 2 cm);
    - the steady cross-shore balance 9.81 h d(eta)/dx = wavestrx, the
      gradient centred, holds within 5 % of the largest force where the
      total depth h exceeds 0.2 m;
    - from d = 1.0 m to 0.6 m the level rises by K 0.4 m within 20 %,
      K = 1 / (1 + 8 / (3 gamma^2)), gamma the mean Hrms / (d + eta) there,
      Hrms = Hs / sqrt(2).
  roller OFF_FOLDER ON_FOLDER   waves at 30 degrees, without and with the
                      surface roller:
    - the longshore current flows with the waves' alongshore component (+y)
      and peaks where the breaking indicator exceeds 0.5;
    - with the roller its peak lies at least one cell shoreward and its
      centroid sum(x v) / sum(v) (v > 0) moves shoreward by 0.2 to 1.2
      roller lengths h_c / beta = 10 h_c (h_c the still depth at the
      roller-off centroid, beta 0.1): the roller stores the breaking
      dissipation and releases it over that length (Stive and De Vriend
      1994);
    - the roller moves momentum, it adds none: the cross-shore force summed
      over the row changes by less than 5 %;
    - the shoreline set-up (the highest level of the row above the still
      water level, 0) changes by less than 10 %. Measured from the offshore
      level instead it rises more (about 13 %): the force moved shoreward
      acts on shallower water, g h d(eta)/dx = F, and the roller run's
      offshore level settles lower; both figures are printed;
    - the roller datasets of the wave data file hold the times 0, 0.5, ...,
      3.0 h.

Prints the figures and "FAIL" on each failed check; exit status 1 when one
failed, 77 (skipped) without h5py and numpy.
"""

import os
import sys

try:
    import h5py
    import numpy as np
except ImportError:
    print("no h5py or numpy: skipped")
    sys.exit(77)

NI, NJ, DX = 90, 10, 5.0
ROW = 4  # j = 5
X = (np.arange(NI) + 0.5) * DX
DEPTH = 8.0 - 0.1 * np.arange(NI)
BETA = 0.1
failures = 0


def check(good, text):
    global failures
    failures += not good
    print(text + ("" if good else "  FAIL"))


def find(f, name):
    """The dataset group of that name anywhere in the file."""
    found = []
    f.visit(lambda n: found.append(n) if n.split("/")[-1] == name else None)
    if not found:
        raise SystemExit(f"{f.filename}: no dataset {name}")
    return f[found[0]]


def last_row(folder, file, name, component=None):
    """The middle row at the last output time; -999 (dry) as NaN."""
    with h5py.File(os.path.join(folder, file), "r") as f:
        g = find(f, name)
        times = np.array(g["Times"])
        v = np.array(g["Values"][-1], dtype=float)
    if component is not None:
        v = v[..., component] if v.ndim == 2 else v.reshape(-1, 2)[:, component]
    v = v.reshape(NJ, NI)[ROW]
    check(abs(times[-1] - 3.0) < 1e-6, f"{file} {name}: last time {times[-1]:.3f} h")
    return np.where(v == -999.0, np.nan, v)


def setup(folder):
    eta = last_row(folder, "beach_wse.h5", "Water_Elevation")
    brk = last_row(folder, "beach_wave.h5", "Wave_Breaking")
    fx = last_row(folder, "beach_wave.h5", "Wave_Rad_Str", 0)
    hs = last_row(folder, "beach_wave.h5", "Wave_Height")
    wet = ~np.isnan(eta)
    fmax = np.nanmax(np.abs(fx))

    calm = wet & (brk == 0.0)
    spread = np.max(eta[calm]) - np.min(eta[calm])
    force = np.max(np.abs(fx[calm]))
    check(calm.sum() >= 40 and force <= 1e-6 * fmax and spread <= 0.002,
          f"no breaking in {calm.sum()} cells (to x = {X[calm].max():.1f} m): largest force {force:.2e}, "
          f"level spread {1000 * spread:.2f} mm (at most 2 mm)")

    h = DEPTH + eta
    inner = np.zeros(NI, dtype=bool)
    inner[1:-1] = wet[:-2] & wet[1:-1] & wet[2:] & (h[1:-1] > 0.2)
    grad = np.full(NI, np.nan)
    grad[1:-1] = (eta[2:] - eta[:-2]) / (2.0 * DX)
    lhs = 9.81 * h * grad
    worst = np.max(np.abs(lhs[inner] - fx[inner]))
    where = X[inner][np.argmax(np.abs(lhs[inner] - fx[inner]))]
    check(worst <= 0.05 * fmax,
          f"momentum balance over {inner.sum()} cells: largest |9.81 h deta/dx - wavestrx| {worst:.3e} at x = "
          f"{where:.1f} m, {100 * worst / fmax:.2f} % of the largest force {fmax:.4e} (at most 5 %)")

    i1, i2 = 70, 74  # d = 1.0 m and 0.6 m
    gamma = np.mean(hs[i1:i2 + 1] / np.sqrt(2.0) / h[i1:i2 + 1])
    k = 1.0 / (1.0 + 8.0 / (3.0 * gamma ** 2))
    rise = eta[i2] - eta[i1]
    check(abs(rise / (k * 0.4) - 1.0) <= 0.2,
          f"set-up from d = 1.0 to 0.6 m: rise {rise:.4f} m, K 0.4 = {k * 0.4:.4f} m (gamma {gamma:.3f}, K {k:.3f}), "
          f"{100 * (rise / (k * 0.4) - 1):+.1f} % (within 20 %)")
    print(f"offshore level {eta[0]:.4f} m, highest level {np.nanmax(eta):.4f} m at x = {X[np.nanargmax(eta)]:.1f} m")


def current(folder, label):
    v = last_row(folder, "beach_vel.h5", "Current_Velocity", 1)
    eta = last_row(folder, "beach_wse.h5", "Water_Elevation")
    brk = last_row(folder, "beach_wave.h5", "Wave_Breaking")
    fx = last_row(folder, "beach_wave.h5", "Wave_Rad_Str", 0)
    wet = ~np.isnan(v)
    vv = np.where(wet, v, 0.0)
    peak = int(np.argmax(vv))
    pos = wet & (vv > 0.0)
    centroid = np.sum(X[pos] * vv[pos]) / np.sum(vv[pos])
    check(vv[peak] > 0.0 and brk[peak] > 0.5 and vv[peak] >= -np.min(vv),
          f"{label}: peak current {vv[peak]:.4f} m/s at i = {peak + 1} (x = {X[peak]:.1f} m, d = {DEPTH[peak]:.2f} m, "
          f"breaking {brk[peak]:.3f}), least {np.min(vv):.4f} m/s, centroid x = {centroid:.2f} m")
    setup = np.nanmax(eta)
    force = np.nansum(fx) * DX
    print(f"{label}: offshore level {eta[0]:.4f} m, highest {setup:.4f} m at x = {X[np.nanargmax(eta)]:.1f} m, "
          f"above the offshore level {setup - eta[0]:.4f} m; force over the row {force:.4f} m^3/s^2, "
          f"sum F / (g h) dx {np.nansum(fx / (9.81 * (DEPTH + eta))) * DX:.4f} m")
    return peak, centroid, setup, force


def roller(off, on):
    peak_off, c_off, up_off, f_off = current(off, "roller off")
    peak_on, c_on, up_on, f_on = current(on, "roller on")
    check(peak_on >= peak_off + 1, f"peak moved {peak_on - peak_off} cells shoreward (at least 1)")
    h_c = 8.05 - 0.02 * c_off
    length = h_c / BETA
    shift = (c_on - c_off) / length
    check(0.2 <= shift <= 1.2,
          f"centroid moved {c_on - c_off:.2f} m shoreward = {shift:.3f} roller lengths of {length:.2f} m "
          f"(h_c {h_c:.3f} m; 0.2 to 1.2)")
    change = f_on / f_off - 1.0
    check(abs(change) < 0.05, f"force over the row: {100 * change:+.2f} % with the roller (under 5 %)")
    change = up_on / up_off - 1.0
    check(abs(change) < 0.1,
          f"shoreline set-up {up_off:.4f} m without, {up_on:.4f} m with the roller: {100 * change:+.2f} % (under 10 %)")
    want = [0.5 * k for k in range(7)]
    with h5py.File(os.path.join(on, "beach_out.h5"), "r") as f:
        for name in ("Roller_Energy", "Roller_Stress_Mag", "Dissipation", "Roller_Stress"):
            times = np.array(f["Dataset/" + name + "/Times"], dtype=float).tolist()
            check(np.allclose(times, want), f"beach_out.h5 Dataset/{name} times {times}")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "setup":
        setup(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "roller":
        roller(sys.argv[2], sys.argv[3])
    else:
        print(__doc__)
        return 2
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
