#!/usr/bin/python3
"""The long-term response of bench/longterm_bench.cpp (50 responses x 37
directions) written with numpy:
the same inputs (the same formulas in single precision, the cells of the
built-in KEL-NA diagram as the C++ program writes them), the short-term
moments of every (response, heading, Tz pair), then for every response and
heading the level grid with up to five passes, the mixture of the cells'
Rayleigh exceedances weighted by probability over period and the weighted
Weibull fit, and per response the combination over the headings and the
values at the exceedance levels 1e-2 .. 1e-10. Prints the best time of five
runs in milliseconds and the sum of all values (to check that both compute
the same)."""
import sys
import time

import numpy as np

NR, NH, NF = 50, 37, 201
L, G = 100.0, 9.81
NLEV = 10
QA, QB = 1e-10, 1e-12
TINY = np.finfo(np.float32).tiny
f32 = np.float32


def inputs(path):
    k = np.arange(NF, dtype=f32)
    grid = f32(0.1) + f32(0.007) * k
    c = np.cos(f32(0.17453292) * np.arange(NH, dtype=f32)).astype(f32)
    enc = (grid[None, :] + f32(0.05) * c[:, None] * grid[None, :] * grid[None, :]).astype(f32)
    centre = f32(0.4) + f32(0.02) * np.arange(NR, dtype=f32)
    d = grid[None, :] - centre[:, None]
    mod = ((f32(1) + f32(0.5) * c)[None, :, None] / (f32(1) + f32(10) * d * d)[:, None, :]).astype(f32)
    cells = np.loadtxt(path, dtype=np.float64, ndmin=2)
    hs, tz, prob = cells[:, 0], cells[:, 1], cells[:, 2]
    pair_tz, pair = [], []
    for t in tz:
        for j, p in enumerate(pair_tz):
            if abs(t - p) < 0.01:
                pair.append(j)
                break
        else:
            pair_tz.append(t)
            pair.append(len(pair_tz) - 1)
    pair_tz = np.array(pair_tz, dtype=f32)
    wp4 = (f32(4.4610615) / pair_tz) ** 4
    w4 = grid ** 4
    spectra = (f32(0.3125) * wp4[:, None] / (w4 * grid)[None, :] * np.exp(f32(-1.25) * wp4[:, None] / w4[None, :]))
    return grid, enc, mod, spectra.astype(f32), hs, prob, np.array(pair)


def moments(grid, enc, mod, spectra):
    half = np.abs(np.diff(grid.astype(np.float64))) * 0.5
    wt = np.zeros(NF)
    wt[:-1] += half
    wt[1:] += half
    m2 = mod.astype(np.float64) ** 2
    s = spectra.astype(np.float64) * wt[None, :]
    e2 = enc.astype(np.float64) ** 2
    mom0 = np.einsum("rhk,pk->rhp", m2, s)
    mom2 = np.einsum("rhk,hk,pk->rhp", m2, e2, s)
    return mom0, mom2


def fit(levels, q):
    """Weighted least-squares Weibull fit of each row; returns scale, shape."""
    n = levels.shape[-1]
    i = np.arange(1, n + 1)
    ok = (q > 0) & (q < 1) & (levels > 0)
    w = np.where(ok, (i * i / (n * (n + 1) * (2 * n + 1) / 6.0))[None, :], 0.0)
    x = np.log(np.where(ok, levels, 1.0))
    y = np.log(-np.log(np.where(ok, q, 0.5)))
    sw, sx, sxx = w.sum(-1), (w * x).sum(-1), (w * x * x).sum(-1)
    sxy, sy = (w * x * y).sum(-1), (w * y).sum(-1)
    det = sw * sxx - sx * sx
    b = (sw * sxy - sx * sy) / det
    a = (sxx * sy - sx * sxy) / det
    return np.exp(-a / b), b


def long_term(grid, enc, mod, spectra, hs, prob, pair):
    mom0, mom2 = moments(grid, enc, mod, spectra)
    zero = (mom0 < 1e-15) & (mom2 < 1e-15)
    sig = np.where(zero, 0.0, 4.0 * np.sqrt(np.maximum(mom0, 0.0)))
    tz = np.where(zero, 0.0, 2.0 * np.pi * np.sqrt(np.maximum(mom0 / np.where(mom2 > 0, mom2, 1.0), 0.0)))
    u = (L * sig).reshape(NR * NH, -1)  # normalised response per unit Hs (F = L)
    per = (np.sqrt(G / L) * tz).reshape(NR * NH, -1)
    hsmax = hs.max()
    sigma = u[:, pair] * hs[None, :] / L / 2.828427  # (D, cells)
    period = np.sqrt(L / G) * per[:, pair]
    usable = period > TINY
    weight = np.where(usable, prob[None, :] / np.where(usable, period, 1.0), 0.0)
    wsum = weight.sum(-1)
    top0 = 2.0 * hsmax * np.maximum(u.max(-1), 0.0) / (L * 2.828427)
    fac = np.ones(NR * NH)
    active = np.ones(NR * NH, dtype=bool)
    ilev = np.arange(1, NLEV + 1)
    target = np.log(-np.log((QA + QB) * 0.5))
    levels = q = None
    for passes in range(1, 6):
        lev = (fac * top0)[:, None] * ilev[None, :] / NLEV
        levels = lev if levels is None else np.where(active[:, None], lev, levels)
        z = (levels[:, :, None] / sigma[:, None, :]) ** 2
        qc = np.where(z > 85, 0.0, np.where(z <= TINY, 1.0, np.exp(-np.minimum(z, 85))))
        qn = (qc * weight[:, None, :]).sum(-1) / wsum[:, None]
        q = qn if q is None else np.where(active[:, None], qn, q)
        if passes == 5:
            break
        top = q[:, -1]
        active &= ~((QB <= top) & (top <= QA))
        if not active.any():
            break
        ok = (q > 0) & (q < 1)
        x = np.log(levels)
        y = np.log(-np.log(np.where(ok, q, 0.5)))
        first = np.argmax(ok, axis=1)
        last = NLEV - 1 - np.argmax(ok[:, ::-1], axis=1)
        rows = np.arange(NR * NH)
        yf, yl = y[rows, first], y[rows, last]
        above = ok & (y > target) & (np.arange(NLEV)[None, :] > first[:, None])
        j = np.argmax(above, axis=1)
        prev = np.maximum.accumulate(np.where(ok, np.arange(NLEV)[None, :], -1), axis=1)
        jp = np.maximum(prev[rows, np.maximum(j - 1, 0)], 0)
        xi = np.exp(x[rows, jp] + (x[rows, j] - x[rows, jp]) * (target - y[rows, jp]) /
                    np.where(y[rows, j] != y[rows, jp], y[rows, j] - y[rows, jp], 1.0))
        xnew = np.where(target <= yf, 0.5 * np.exp(x[rows, first]),
                        np.where(target >= yl, 1.5 * np.exp(x[rows, last]), xi))
        fac = np.where(active, fac * xnew / levels[:, -1], fac)
    tmean = 1.0 / wsum
    a, b = fit(levels, q)
    a, b, tmean = a.reshape(NR, NH), b.reshape(NR, NH), tmean.reshape(NR, NH)
    xtop = levels[:, -1].reshape(NR, NH).max(-1)
    xall = xtop[:, None] * ilev[None, :] / NLEV  # (NR, NLEV)
    zall = (xall[:, None, :] / a[:, :, None]) ** b[:, :, None]
    cdf = np.where(zall > 87, 0.0, np.where(zall <= TINY, 1.0, np.exp(-np.minimum(zall, 87))))
    pw = (1.0 / NH) / tmean
    qall = (cdf * pw[:, :, None]).sum(1) / pw.sum(-1)[:, None]
    aall, ball = fit(xall, qall)
    scale = np.concatenate([a, aall[:, None]], axis=1)
    shape = np.concatenate([b, ball[:, None]], axis=1)
    lnq = -2.302585 * 2.0 * np.arange(1, 6)
    values = scale[:, :, None] * (-lnq)[None, None, :] ** (1.0 / shape[:, :, None])
    return values.sum()


def main():
    data = inputs(sys.argv[1])
    best = None
    for _ in range(5):
        t0 = time.perf_counter()
        total = long_term(*data)
        t = time.perf_counter() - t0
        best = t if best is None else min(best, t)
    print(f"numpy_ms {best * 1000.0:.3f}")
    print(f"sum_values {total:.6e}")


if __name__ == "__main__":
    main()
