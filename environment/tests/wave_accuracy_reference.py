# Reference values for the accuracy tests of the wave numerics, computed
# with mpmath at 30 significant digits from the exact binary values of the
# single-precision inputs.
#
# Usage: python3 wave_accuracy_reference.py CASES ANSWERS
# Each line of CASES is a kind followed by numbers written as hexadecimal
# floating-point texts (C's %a); each line of ANSWERS holds the reference
# values of the case on the same line, in decimal.
#
#   moments-closed HS TZ L N n w(1..n) t(1..n)
#   moments-quad   HS TZ L N n w(1..n) t(1..n)
#       m0 m1 m2 of T(omega) * S(omega) for the gamma spectrum
#       S = Hs^2 alpha omega^-L exp(-beta omega^-N) with m0(S) = Hs^2/16 and
#       zero-upcrossing period TZ; T runs linearly from 0 at omega = 0
#       through the nodes and decays as t(n) (w(n)/omega)^N above w(n).
#       "closed" integrates each piece with mpmath's generalised incomplete
#       gamma function, "quad" by tanh-sinh quadrature of the integrand.
#   rice-exceedance M0 EPS X   probability that a Rice peak exceeds X
#   rice-level M0 EPS PRCENT   the level exceeded with probability PRCENT/100
#                              (bisection to full working precision)
#   bandwidth n x(1..n) f(1..n) s(1..n)
#       sqrt(1 - m2^2/(m0 m4)) of the trapezoidal moments (exact sums)
#   second-swell HS TP    sqrt(1 - R^2) Hs, R = 0.6 + 0.4 exp(-(eU/0.3)^2),
#                         eU = (TP - Tf)/(25 - Tf), Tf = 6.6 Hs^(1/3)
#   second-wind HS TP     sqrt(1 - R^2) Hs, R = 0.7 + 0.3 exp(-(eL/0.5)^2),
#                         eL = (Tf - TP)/(Tf - 2 sqrt(Hs))
import sys

import mpmath as mp

mp.mp.dps = 30


def num(text):
    return mp.mpf(float.fromhex(text))


def gamma_spectrum(tz, l, n):
    wz = 2 * mp.pi / tz
    g1 = mp.gamma((l - 1) / n)
    g3 = mp.gamma((l - 3) / n)
    alpha = n / 16 * wz ** (l - 1) * g1 ** ((l - 3) / 2) / g3 ** ((l - 1) / 2)
    beta = wz ** n * (g1 / g3) ** (n / 2)
    return alpha, beta


def power_integral(q, a, b, beta, n):
    # integral from a to b of omega^q exp(-beta omega^-n); u = beta omega^-n.
    s = -(q + 1) / n
    ua = mp.inf if a == 0 else beta * a ** (-n)
    ub = 0 if b == mp.inf else beta * b ** (-n)
    return beta ** ((q + 1) / n) / n * mp.gammainc(s, ub, ua)


def moments(args, closed):
    hs, tz, l, n = (num(v) for v in args[:4])
    count = int(args[4])
    w = [mp.mpf(0)] + [num(v) for v in args[5:5 + count]]
    t = [mp.mpf(0)] + [num(v) for v in args[5 + count:5 + 2 * count]]
    alpha, beta = gamma_spectrum(tz, l, n)
    out = []
    for k in range(3):
        total = mp.mpf(0)
        for j in range(1, count + 1):
            slope = (t[j] - t[j - 1]) / (w[j] - w[j - 1])
            c0 = t[j - 1] - slope * w[j - 1]
            if closed:
                total += c0 * power_integral(k - l, w[j - 1], w[j], beta, n)
                total += slope * power_integral(k + 1 - l, w[j - 1], w[j], beta, n)
            else:
                total += mp.quad(lambda x: (c0 + slope * x) * x ** (k - l) * mp.exp(-beta * x ** (-n)),
                                 [w[j - 1], w[j]])
        tail = t[count] * w[count] ** n
        if closed:
            total += tail * power_integral(k - l - n, w[count], mp.inf, beta, n)
        else:
            total += mp.quad(lambda x: tail * x ** (k - l - n) * mp.exp(-beta * x ** (-n)),
                             [w[count], mp.inf])
        out.append(hs * hs * alpha * total)
    return out


def rice_q(m0, eps, x):
    sigma = mp.sqrt(m0)
    t = mp.sqrt(2) * eps * sigma
    r = mp.sqrt(1 - eps * eps)
    return (mp.erfc(x / t) + mp.exp(-x * x / (2 * m0)) * r * mp.erfc(-x * r / t)) / 2


def rice_level(m0, eps, p):
    sigma = mp.sqrt(m0)
    lo, hi = -20 * sigma, 40 * sigma  # Q falls from 1 to far below 1e-100
    target = mp.log(p)
    for _ in range(200):
        mid = (lo + hi) / 2
        if mp.log(rice_q(m0, eps, mid)) > target:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def bandwidth(args):
    count = int(args[0])
    x = [num(v) for v in args[1:1 + count]]
    f = [num(v) for v in args[1 + count:1 + 2 * count]]
    s = [num(v) for v in args[1 + 2 * count:1 + 3 * count]]
    m = {0: mp.mpf(0), 2: mp.mpf(0), 4: mp.mpf(0)}
    for i in range(count - 1):
        h = abs(x[i + 1] - x[i]) / 2
        for k in m:
            m[k] += (s[i] * f[i] ** k + s[i + 1] * f[i + 1] ** k) * h
    return mp.sqrt(1 - m[2] ** 2 / (m[0] * m[4]))


def second_component(hs, tp, swell):
    tf = mp.mpf('6.6') * mp.cbrt(hs)
    if swell:
        e = (tp - tf) / (25 - tf)
        r = mp.mpf('0.6') + mp.mpf('0.4') * mp.exp(-(e / mp.mpf('0.3')) ** 2)
    else:
        e = (tf - tp) / (tf - 2 * mp.sqrt(hs))
        r = mp.mpf('0.7') + mp.mpf('0.3') * mp.exp(-(e / mp.mpf('0.5')) ** 2)
    return mp.sqrt(1 - r * r) * hs


def answer(fields):
    kind, args = fields[0], fields[1:]
    if kind == 'moments-closed':
        return moments(args, True)
    if kind == 'moments-quad':
        return moments(args, False)
    if kind == 'rice-exceedance':
        return [rice_q(*(num(v) for v in args))]
    if kind == 'rice-level':
        m0, eps, prcent = (num(v) for v in args)
        return [rice_level(m0, eps, prcent / 100)]
    if kind == 'bandwidth':
        return [bandwidth(args)]
    if kind in ('second-swell', 'second-wind'):
        hs, tp = (num(v) for v in args)
        return [second_component(hs, tp, kind == 'second-swell')]
    raise ValueError('unknown case kind ' + kind)


def main():
    with open(sys.argv[1]) as cases, open(sys.argv[2], 'w') as answers:
        for line in cases:
            fields = line.split()
            if fields:
                answers.write(' '.join(mp.nstr(v, 25) for v in answer(fields)) + '\n')


if __name__ == '__main__':
    main()
