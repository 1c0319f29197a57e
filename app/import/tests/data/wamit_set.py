#!/usr/bin/env python3
"""Writes a synthetic WAMIT run and the records its import must produce.

usage: wamit_set.py DIR NAME [options]

The WAMIT files hold round non-dimensional values in WAMIT's column layout
(WAMIT User Manual, numeric output files):
  .GDF  line 2: ULEN GRAV
  .1    PER I J Abar Bbar     (PER = -1 and PER = 0: PER I J Abar only)
  .2/.3 PER BETA I Mod Pha Re Im
  .4    PER BETA I Mod Pha Re Im
  .5p   PER BETA K(symmetry part) panel Mod Pha Re Im
  .6    PER BETA point Mod Pha Re Im, with .fpt: count, then point X Y Z
  .7x/.7y/.7z  the velocity components as .6
  .8/.9 PER BETA1 BETA2 I Mod Pha Re Im

expected.txt lists the records of the scratch interface file, with the
dimensional values computed here from the manual's definitions:
  A_ij = Abar rho L^k, B_ij = Bbar rho omega L^k  (k = 3, 4, 5)
  X_i  = Xbar rho g A L^m                         (m = 2, 3)
  xi_i = xibar A / L^n                            (n = 0, 1)
  p    = pbar rho g A
  V    = Vbar g A / (L omega)
  F    = Fbar rho g A^2 L^m                       (drift, m = 1, 2)
with A = 1, omega = 2 pi / PER, rho the water density given here.
One line per record: NAME ref... : word1 word2 ...
"""
import argparse
import cmath
import math
import os

p = argparse.ArgumentParser()
p.add_argument("dir")
p.add_argument("name")
p.add_argument("--periods", default="20,10,5")
p.add_argument("--headings", default="0,90")
p.add_argument("--nperiods", type=int, default=0, help="that many periods 4.0, 4.1, ... instead")
p.add_argument("--nheadings", type=int, default=0, help="that many headings 0, 1, ... instead")
p.add_argument("--modes", type=int, default=6)
p.add_argument("--parts", type=int, default=1, help="symmetry parts of the .5p")
p.add_argument("--panels", type=int, default=3, help="panels of part 1; part s has panels 1 .. PANELS - s + 1")
p.add_argument("--points", type=int, default=2, help="field points of .6, .7x-.7z and .fpt")
p.add_argument("--files", default="GDF,1,3,4,5p,6,fpt,7,8,9")
p.add_argument("--limits", action="store_true", help=".1 begins with PER = -1 and PER = 0 lines")
p.add_argument("--limit-lines", type=int, default=36, help="lines of each limit period")
p.add_argument("--split", action="store_true", help="modes 4-6 of the first pair come after the second pair")
p.add_argument("--gdf-ext", default=".GDF")
p.add_argument("--regular-mass", action="store_true",
               help="added mass with 1 more on its diagonal, so that a run without body mass can be solved")
p.add_argument("--rho", type=float, default=1025.0)
p.add_argument("--length", type=float, default=100.0)
p.add_argument("--gravity", type=float, default=9.80665)
a = p.parse_args()

if a.nperiods:
    periods = [4.0 + 0.1 * k for k in range(a.nperiods)]
else:
    periods = [float(x) for x in a.periods.split(",")]
if a.nheadings:
    headings = [float(k) for k in range(a.nheadings)]
else:
    headings = [float(x) for x in a.headings.split(",")]
files = a.files.split(",")
rho, L, g, A = a.rho, a.length, a.gravity, 1.0
os.makedirs(a.dir, exist_ok=True)
base = os.path.join(a.dir, a.name)
expected = []


def f32(x):
    import struct
    return struct.unpack("f", struct.pack("f", x))[0]


def omega(per):
    return 2.0 * math.pi / per


def line7(per, beta, i, z):
    return "%14.6E %10.4f %5d %14.6E %10.4f %14.6E %14.6E\n" % (
        per, beta, i, abs(z), math.degrees(cmath.phase(z)), z.real, z.imag)


def trans(m):
    return (m - 1) % 6 < 3


# Pairs in the order of the force (or motion) file: period-major.
pairs = []
for per in periods:
    for beta in headings:
        pairs.append((per, beta))
ref = {pr: k + 1 for k, pr in enumerate(pairs)}
freq_no = {}
dir_no = {}
for per, beta in pairs:
    freq_no.setdefault(per, len(freq_no) + 1)
    dir_no.setdefault(beta, len(dir_no) + 1)


def record(name, refs, words):
    expected.append("%s %s : %s" % (name, " ".join(str(r) for r in refs),
                                    " ".join(repr(float(w)) for w in words)))


if "GDF" in files:
    with open(base + a.gdf_ext, "w") as f:
        f.write("synthetic barge for the WAMIT import\n")
        f.write("   %.4f   %.5f     ULEN GRAV\n" % (L, g))
        f.write("   0   0     ISX ISY\n   1\n")
        f.write(" 0 0 -1  1 0 -1  1 1 -1  0 1 -1\n")

for per, beta in pairs:
    r = ref[(per, beta)]
    record("WDRESREF", [r], [10, r, 1, 2, 1, dir_no[beta], math.radians(beta), 2, freq_no[per], omega(per)])


def xbar(per, beta, m):
    return complex(m + beta / 100.0 + per / 1000.0, -(0.5 * m + 0.25))


def motbar(per, beta, m):
    return complex(0.1 * m + per / 100.0, 0.05 * m - beta / 1000.0)


for ext, fn, rname, fac in (("3", xbar, "W1EXFORC", lambda m: rho * g * A * L ** (2 if trans(m) else 3)),
                            ("2", xbar, "W1EXFORC", lambda m: rho * g * A * L ** (2 if trans(m) else 3)),
                            ("4", motbar, "W1MOTION", lambda m: A / (1.0 if trans(m) else L))):
    if ext not in files:
        continue
    lines = []
    later = []
    for per, beta in pairs:
        for m in range(1, a.modes + 1):
            text = line7(per, beta, m, fn(per, beta, m))
            if a.split and (per, beta) == pairs[0] and m > 3:
                later.append(text)
            else:
                lines.append(text)
            if a.split and (per, beta) == pairs[1] and m == a.modes:
                lines.extend(later)
                later = []
    with open(base + "." + ext, "w") as f:
        f.writelines(lines + later)
    for per, beta in pairs:
        r = ref[(per, beta)]
        for b in range(1, (a.modes + 5) // 6 + 1):
            words = [16, b, r, 1]
            for m in range(6 * (b - 1) + 1, 6 * b + 1):
                z = fn(per, beta, m) * fac(m)
                words += [z.real, z.imag]
            record(rname, [b, r], words)


def abar(i, j):
    return 0.1 * i + 0.01 * j + (1.0 if a.regular_mass and i == j else 0.0)


def bbar(per, i, j):
    return 0.2 * i + 0.02 * j + per / 100.0


if "1" in files:
    with open(base + ".1", "w") as f:
        if a.limits:
            for per in (-1.0, 0.0):
                for k in range(a.limit_lines):
                    i, j = k // 6 + 1, k % 6 + 1
                    f.write("%14.6E %5d %5d %14.6E\n" % (per, i, j, abar(i, j) * 3))
        for per in periods:
            for i in range(1, a.modes + 1):
                for j in range(1, a.modes + 1):
                    f.write("%14.6E %5d %5d %14.6E %14.6E\n" % (per, i, j, abar(i, j), bbar(per, i, j)))
    running = 0
    nb = (a.modes + 5) // 6
    for per in periods:
        r = ref[(per, headings[0])]
        w = omega(per)
        for rb in range(1, nb + 1):
            for cb in range(1, nb + 1):
                for kind in (12, 21):
                    running += 1
                    words = [42, running, rb, cb, r, kind]
                    for jj in range(1, 7):
                        for ii in range(1, 7):
                            i = 6 * (rb - 1) + ii
                            j = 6 * (cb - 1) + jj
                            k = 3 + (0 if trans(i) else 1) + (0 if trans(j) else 1)
                            if kind == 12:
                                words.append(abar(i, j) * rho * L ** k)
                            else:
                                words.append(bbar(per, i, j) * rho * w * L ** k)
                    record("W1MATRIX", [running], words)


def drift(per, beta, m):
    return 0.3 * m - beta / 90.0 + per / 50.0


for ext in ("8", "9"):
    if ext not in files:
        continue
    modes = (1, 2, 6) if ext == "8" else (1, 2, 3, 4, 5, 6)
    with open(base + "." + ext, "w") as f:
        for per, beta in pairs:
            for m in modes:
                f.write("%14.6E %10.4f %10.4f %5d %14.6E %10.4f %14.6E %14.6E\n" % (
                    per, beta, beta, m, abs(drift(per, beta, m)), 0.0 if drift(per, beta, m) >= 0 else 180.0,
                    drift(per, beta, m), 0.0))
            if ext == "8":
                # A bidirectional line is not a mean drift and is passed over.
                f.write("%14.6E %10.4f %10.4f %5d %14.6E %10.4f %14.6E %14.6E\n" % (
                    per, beta, beta + 45.0, 1, 9.0, 0.0, 9.0, 0.0))
    for per, beta in pairs:
        r = ref[(per, beta)]
        words = [6 if ext == "8" else 9, 1, r]
        for m in modes:
            words.append(drift(per, beta, m) * rho * g * A * A * L ** (1 if trans(m) else 2))
        record("W2HDRIFT" if ext == "8" else "W2MDRIFT", [1, r], words)

if "5p" in files:
    # The import gives every panel of the file one index k for the whole
    # file, 1, 2, ... in order of symmetry part and panel, and writes its
    # pressure at pair r under (1, r, k): the condition, the pair, the panel.
    panels = [(s, n) for s in range(1, a.parts + 1) for n in range(1, a.panels - s + 2)]
    index = {key: k + 1 for k, key in enumerate(sorted(panels))}
    with open(base + ".5p", "w") as f:
        for per, beta in pairs:
            r = ref[(per, beta)]
            for s, panel in panels:
                z = complex(panel + per / 10.0, beta / 100.0 - s)
                f.write("%14.6E %10.4f %5d %7d %14.6E %10.4f %14.6E %14.6E\n" % (
                    per, beta, s, panel, abs(z), math.degrees(cmath.phase(z)), z.real, z.imag))
                k = index[(s, panel)]
                record("W1PANPRE", [1, r, k], [10, 1, r, k, s, 1, z.real * rho * g * A, z.imag * rho * g * A, panel, s])

def vbar(per, beta, k, axis):
    return complex(0.1 * axis + k + per / 100.0, 0.2 * axis - beta / 100.0)


if "6" in files or "7" in files:
    # Odd points lie below the free surface, even ones on it.
    points = {k: (10.0 * (k - 1), 0.0, -5.0 if k % 2 else 0.0) for k in range(1, a.points + 1)}
    if "6" in files:
        with open(base + ".6", "w") as f:
            for per, beta in pairs:
                for k in points:
                    f.write(line7(per, beta, k, complex(k * 0.5 + per / 100.0, -0.1 * k)))
    if "7" in files:
        for axis, ext in ((1, ".7x"), (2, ".7y"), (3, ".7z")):
            with open(base + ext, "w") as f:
                for per, beta in pairs:
                    for k in points:
                        f.write(line7(per, beta, k, vbar(per, beta, k, axis)))
    for per, beta in pairs:
        r = ref[(per, beta)]
        for k in points:
            words = [12, r, k, 1]
            if "6" in files and "fpt" in files:
                z = complex(k * 0.5 + per / 100.0, -0.1 * k)
                words += [z.real * rho * g * A, z.imag * rho * g * A]
            else:
                words += [0, 0]
            for axis in (1, 2, 3):
                if "7" in files:
                    # V = Vbar g A / (L omega), kept as i V: the pair (-Im, Re).
                    v = vbar(per, beta, k, axis) * g * A / (L * omega(per)) * 1j
                    words += [v.real, v.imag]
                else:
                    words += [0, 0]
            record("WFLUIDKN", [r, k], words)
    if "fpt" in files and "6" in files:
        with open(base + ".fpt", "w") as f:
            f.write("%5d\n" % len(points))
            for k, (x, y, z) in points.items():
                f.write("%5d %12.4f %12.4f %12.4f\n" % (k, x, y, z))
                record("WFKPOINT", [k], [5, k, x, y, z])

record("WGLOBDEF", [1], [5, g, rho, 0, 0])
record("WBODY", [1], [32, 1, L] + [0] * 29)
record("WBODCON", [1], [7, 1, 1, 1, 1, 1, 0])

with open(os.path.join(a.dir, "expected.txt"), "w") as f:
    f.write("\n".join(expected) + "\n")
