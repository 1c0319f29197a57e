#!/usr/bin/python3
"""The short-term moments of bench/shortterm_bench.cpp written with numpy:
the same inputs (built from the same formulas in single precision), the
response spectra |H|^2 S and their trapezoidal moments m0, m1, m2, m4 against
the encounter frequencies. Prints the best time of five runs in milliseconds
and the sum of all m0 (to check that both compute the same)."""
import time

import numpy as np

NR, NH, NF, NS = 50, 36, 201, 100
f32 = np.float32


def inputs():
    k = np.arange(NF, dtype=f32)
    grid = f32(0.2) + f32(0.009) * k
    c = np.cos(f32(0.17453292) * np.arange(NH, dtype=f32)).astype(f32)
    enc = grid[None, :] + f32(0.05) * c[:, None] * grid[None, :] * grid[None, :]
    centre = f32(0.4) + f32(0.02) * np.arange(NR, dtype=f32)
    d = grid[None, :] - centre[:, None]
    mod = ((f32(1) + f32(0.5) * c)[None, :, None] / (f32(1) + f32(10) * d * d)[:, None, :]).astype(f32)
    peak = f32(0.4) + f32(0.012) * np.arange(NS, dtype=f32)
    ds = grid[None, :] - peak[:, None]
    spectra = np.exp(f32(-8) * ds * ds).astype(f32)
    return grid, enc.astype(f32), mod, spectra


def moments(grid, enc, mod, spectra):
    half = np.abs(np.diff(grid.astype(np.float64))) * 0.5
    e = enc.astype(np.float64)
    powers = [np.ones_like(e), e, e * e, (e * e) ** 2]
    out = np.empty((NR, NH, NS, 4))
    for r in range(NR):
        sr = (mod[r] ** 2)[:, None, :] * spectra[None, :, :]  # (NH, NS, NF)
        for j, p in enumerate(powers):
            y = sr * p[:, None, :]
            out[r, :, :, j] = ((y[..., :-1] + y[..., 1:]) * half).sum(axis=-1)
    return out


def main():
    data = inputs()
    best = None
    for _ in range(5):
        t0 = time.perf_counter()
        out = moments(*data)
        t = time.perf_counter() - t0
        best = t if best is None else min(best, t)
    print(f"numpy_ms {best * 1000.0:.3f}")
    print(f"sum_m0 {out[..., 0].sum():.6e}")


if __name__ == "__main__":
    main()
