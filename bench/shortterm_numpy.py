#!/usr/bin/python3
"""The short-term moments of bench/shortterm_bench.cpp written with numpy as
the batch kernel forms them: the same inputs (built from the same formulas
in single precision); per response and heading four rows over the
frequencies, |H|^2 times the trapezoid's point weight times the encounter
frequency to the powers 0, 1, 2 and 4; one matrix product of the sea
states' spectra with those rows (100 x 201 by 201 x 28,800, double) on the
same OpenBLAS (run it with OPENBLAS_NUM_THREADS=1 for one thread, as
bench/run_shortterm.sh does). Prints the best time of five runs in
milliseconds and the sum of all m0 (to check that both compute the same)."""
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
    weight = np.zeros(NF)
    weight[:-1] += half
    weight[1:] += half
    e = enc.astype(np.float64)[None, :, :]
    e2 = e * e
    a = mod.astype(np.float64) ** 2 * weight
    g = np.empty((NR, NH, 4, NF))
    g[:, :, 0] = a
    g[:, :, 1] = a * e
    g[:, :, 2] = a * e2
    g[:, :, 3] = g[:, :, 2] * e2
    product = spectra.astype(np.float64) @ g.reshape(-1, NF).T  # (NS, NR * NH * 4)
    return product.reshape(NS, NR, NH, 4).transpose(1, 2, 0, 3)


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
