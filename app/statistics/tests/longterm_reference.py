# Reference long-term response levels for the long-term tests, in double
# precision from the sea states alone.
#
# Usage: python3 longterm_reference.py CASES ANSWERS
# Each line of CASES, numbers as hexadecimal floating-point texts (C's %a):
#
#   METHOD G L LOWER UPPER FNA AMPA FNB AMPB W NEXP EXP... NCELL (HS TZ P)...
#
# A response of constant amplitude per unit wave amplitude in head seas,
# AMPA at Froude number FNA and AMPB at FNB, taken at the speed W of the
# way from FNA to FNB (its significant response and period interpolated
# linearly with weight W), on a body of characteristic length L (GRAVITY
# G), in the cells of a scatter diagram (significant height HS,
# zero-upcrossing period TZ and probability P of each), each a
# Pierson-Moskowitz sea. The spectral moments are trapezoidal sums over the
# 201 frequencies LOWER to UPPER, m2 against the encounter frequency
# we = w + w^2 Fn sqrt(g L) / g. Each cell's amplitudes are Rayleigh
# distributed, Q_c(x) = exp(-x^2 / (2 m0)) with m0 = (R / 4)^2 for the
# significant response R, with the period Tz; the long-term exceedance is
# the cycle-weighted mixture Q(x) = sum (p / Tz) Q_c(x) / sum (p / Tz).
#
# Each line of ANSWERS holds the levels x with Q(x) = 10^-EXP:
#   METHOD exact: the roots of the mixture, by bisection;
#   METHOD fit: read off the two-parameter Weibull fitted to the mixture on
#   ten levels, as the program fits it: the top level first twice the
#   largest Rayleigh scale of the tallest sea, then moved (at most four
#   times) to the estimated level at the mean of 10^-EXP and a hundredth of
#   it, and a least-squares line of ln(-ln Q) on ln x with weights i^2.
import math
import sys

import numpy as np


def num(text):
    return float.fromhex(text)


def moments(g, l, lower, upper, fn, amp, tz):
    """Significant response and zero-upcrossing period of the unit-Hs sea."""
    w = np.linspace(lower, upper, 201)
    we = w + w * w * fn * math.sqrt(g * l) / g
    trap = lambda y: float(np.sum(0.5 * (w[1:] - w[:-1]) * (y[1:] + y[:-1])))
    wp4 = (4.4610615 / tz) ** 4
    s = amp * amp * 0.3125 * wp4 / w**5 * np.exp(-1.25 * wp4 / w**4)
    m0, m2 = trap(s), trap(s * we * we)
    return 4.0 * math.sqrt(m0), 2.0 * math.pi * math.sqrt(m0 / m2)


def cells(g, l, lower, upper, fna, ampa, fnb, ampb, share, hs, tz, p):
    sigma, period = [], []
    for h, t in zip(hs, tz):
        ra, ta = moments(g, l, lower, upper, fna, ampa, t)
        rb, tb = moments(g, l, lower, upper, fnb, ampb, t)
        r = ra + share * (rb - ra)
        sigma.append(h * r / math.sqrt(8.0))
        period.append(ta + share * (tb - ta))
    sigma, period, p = np.array(sigma), np.array(period), np.array(p)
    weight = p / period
    return sigma, weight / weight.sum()


def mixture(x, sigma, weight):
    return float(np.sum(weight * np.exp(-((x / sigma) ** 2))))


def exact(sigma, weight, q):
    lo, hi = 0.0, 100.0 * sigma.max()
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if mixture(mid, sigma, weight) > q:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def fit(sigma, weight, hs, tz, exps):
    n = 10
    qa = 10.0 ** -exps[-1]
    qb = qa / 100.0
    # The largest Rayleigh scale per unit Hs of the pairs (a pair being a
    # zero-upcrossing period), at the largest Hs of the diagram.
    unit = max(s / h for s, h in zip(sigma, hs))
    top = 2.0 * max(hs) * unit
    for passes in range(1, 6):
        x = np.array([i * top / n for i in range(1, n + 1)])
        q = np.array([mixture(v, sigma, weight) for v in x])
        if passes == 5 or qb <= q[-1] <= qa:
            break
        ok = (q > 0) & (q < 1)
        X, Y = np.log(x[ok]), np.log(-np.log(q[ok]))
        target = math.log(-math.log(0.5 * (qa + qb)))
        if target <= Y[0]:
            new = 0.5 * math.exp(X[0])
        elif target >= Y[-1]:
            new = 1.5 * math.exp(X[-1])
        else:
            j = next(j for j in range(1, len(X)) if Y[j] > target)
            new = math.exp(X[j - 1] + (X[j] - X[j - 1]) * (target - Y[j - 1]) / (Y[j] - Y[j - 1]))
        top *= new / x[-1]
    ok = (q > 0) & (q < 1)
    w = np.array([(i + 1.0) ** 2 for i in range(n)])[ok]
    X, Y = np.log(x[ok]), np.log(-np.log(q[ok]))
    b, a = np.polyfit(X, Y, 1, w=np.sqrt(w))
    scale = math.exp(-a / b)
    return [scale * (e * math.log(10.0)) ** (1.0 / b) for e in exps]


def answer(line):
    words = line.split()
    method = words[0]
    g, l, lower, upper, fna, ampa, fnb, ampb, share = (num(v) for v in words[1:10])
    nexp = int(words[10])
    exps = [num(v) for v in words[11 : 11 + nexp]]
    ncell = int(words[11 + nexp])
    values = [num(v) for v in words[12 + nexp : 12 + nexp + 3 * ncell]]
    hs, tz, p = values[0::3], values[1::3], values[2::3]
    sigma, weight = cells(g, l, lower, upper, fna, ampa, fnb, ampb, share, hs, tz, p)
    if method == "exact":
        return [exact(sigma, weight, 10.0**-e) for e in exps]
    return fit(sigma, weight, hs, tz, exps)


def main():
    with open(sys.argv[1]) as cases, open(sys.argv[2], "w") as answers:
        for line in cases:
            if line.strip():
                answers.write(" ".join(repr(v) for v in answer(line)) + "\n")


main()
