#!/usr/bin/python3
"""The eigen-decomposition of bench/secondorder_bench.cpp with numpy: reads
the Hermitian kernel the program wrote (column-major complex64, order given
on the command line), decomposes it with numpy.linalg.eigh (complex64, the
same OpenBLAS and thread count as the program) and prints the time in
seconds, the lowest and highest eigenvalue (to check that both decompose
the same matrix) and the peak resident size in MB."""
import resource
import sys
import time

import numpy as np


def main():
    path, order = sys.argv[1], int(sys.argv[2])
    a = np.fromfile(path, dtype=np.complex64).reshape(order, order).T
    a = np.asfortranarray(a)
    t0 = time.perf_counter()
    w, v = np.linalg.eigh(a, UPLO="U")
    t = time.perf_counter() - t0
    print(f"numpy_s {t:.3f}")
    print(f"lowest {w[0]:.6e}")
    print(f"highest {w[-1]:.6e}")
    print(f"peak_MB {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0:.0f}")
    del v


if __name__ == "__main__":
    main()
