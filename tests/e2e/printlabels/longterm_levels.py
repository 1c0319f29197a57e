"""Long-term response levels of the model that l1_uif.py writes, by direct
integration over its scatter diagram, independent of the program.

Every motion is 1 at every frequency, so the response spectrum of a cell
is its Pierson-Moskowitz wave spectrum (peak 4.4610615 / Tz). Its moments
m0 and m2 are trapezoidal sums over the 201 frequencies from the lowest to
the highest of the model; the cell's response amplitudes are Rayleigh
distributed, Q_c(x) = exp(-x^2 / (2 m0)), with the zero-upcrossing period
T_c = 2 pi sqrt(m0 / m2). The long-term exceedance is the mixture over the
cells weighted by their response cycles,

    Q(x) = sum (p_c / T_c) Q_c(x) / sum (p_c / T_c),

with the long-term mean period T = 1 / sum (p_c / T_c) (the cell
probabilities p_c summing to 1, one heading of probability 1). The level
of -log10 Q = k solves Q(x) = 10^-k, the level of a return period of Y
years Q(x) = T / (Y 31536000); both by bisection, the exceedance in
mpmath's arbitrary precision, so no level is too rare for it.

Over several headings (headings_uif.py), each heading d of probability p_d
whose motion is a_d times l1_uif.py's has the distribution Q(x / a_d): the
cells' periods, and so their weights and the mean period T, are the same
at every heading. The row over all headings is their mixture weighted by
their response cycles,

    Q_all(x) = sum p_d Q(x / a_d) / sum p_d,

with the same mean period T.

Run as a script: longterm_levels.py LEVEL... prints the level of each
-log10 Q given (a trailing "y" marks a return period in years)."""
import os
import sys

import mpmath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import l1_uif  # noqa: E402

mpmath.mp.dps = 40
SECONDS_PER_YEAR = 31536000
POINTS = 201


def moments(hs, tz):
    """m0 and m2 of the response in the sea state of HS and TZ."""
    low, high = min(l1_uif.FREQUENCIES), max(l1_uif.FREQUENCIES)
    wp4 = (mpmath.mpf("4.4610615") / tz) ** 4
    m0 = m2 = mpmath.mpf(0)
    h = (mpmath.mpf(high) - low) / (POINTS - 1)
    for i in range(POINTS):
        w = low + h * i
        s = mpmath.mpf("0.3125") * hs * hs * wp4 / w ** 5 * mpmath.exp(-mpmath.mpf("1.25") * wp4 / w ** 4)
        c = mpmath.mpf("0.5") if i in (0, POINTS - 1) else 1
        m0 += c * s * h
        m2 += c * s * w * w * h
    return m0, m2


def cells(diagram=l1_uif.CELLS):
    """Per cell its cycle weight p / T and m0; and the mean period."""
    total = sum(n for _, _, n in diagram)
    out = []
    for hs, tz, n in diagram:
        m0, m2 = moments(hs, tz)
        out.append((mpmath.mpf(n) / total / (2 * mpmath.pi * mpmath.sqrt(m0 / m2)), m0))
    return out, 1 / sum(w for w, _ in out)


CELLS, PERIOD = cells()


def exceedance(x):
    return sum(w * mpmath.exp(-x * x / (2 * m0)) for w, m0 in CELLS) * PERIOD


def mixture(x, headings):
    """The exceedance over HEADINGS, pairs (p_d, a_d)."""
    return sum(mpmath.mpf(p) * exceedance(x / mpmath.mpf(a)) for p, a in headings) / sum(
        mpmath.mpf(p) for p, _ in headings)


def level_at(q, headings=None):
    """The response exceeded with probability Q per response cycle, at
    l1_uif.py's heading or over HEADINGS."""
    q = mpmath.mpf(q)
    ex = exceedance if headings is None else (lambda x: mixture(x, headings))
    lo, hi = mpmath.mpf(0), mpmath.mpf(1)
    while ex(hi) > q:
        hi *= 2
    for _ in range(120):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if ex(mid) > q else (lo, mid)
    return float(lo)


def level(k, headings=None):
    """The level of -log10 Q = K."""
    return level_at(mpmath.mpf(10) ** -k, headings)


def level_years(years, headings=None):
    """The response exceeded once in YEARS of response cycles."""
    return level_at(PERIOD / (mpmath.mpf(years) * SECONDS_PER_YEAR), headings)


if __name__ == "__main__":
    for arg in sys.argv[1:]:
        if arg.endswith("y"):
            print("%s years: %.6f" % (arg[:-1], level_years(arg[:-1])))
        else:
            print("-log10 Q %s: %.6f" % (arg, level(mpmath.mpf(arg))))
