#!/usr/bin/env bash
# Runs the second-order benchmark (order 3700) of the Release build beside
# numpy.linalg.eigh on the same matrix and prints the times of both
# decompositions, their ratio and the peak memory of each. Both sides use
# the same OpenBLAS with the thread count of OPENBLAS_NUM_THREADS (all
# cores when it is not set). The Release build is made in build-release
# when its benchmark is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/release_build.sh"
bench=$(releaseBenchmark liskavor_bench_secondorder)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-kernel "$work/kernel.bin"
"$bench" --benchmark_format=json >"$work/bench.json"
numpy_out=$(/usr/bin/python3 "$root/bench/secondorder_numpy.py" "$work/kernel.bin" 3700)
/usr/bin/python3 - "$work/bench.json" "$numpy_out" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
b = {x["name"].split("/")[0]: x for x in d["benchmarks"]}
np_out = dict(line.split() for line in sys.argv[2].splitlines())
eig = b["BM_SecondOrderEigen"]
stat = b["BM_SecondOrderStatistics"]
ns = float(np_out["numpy_s"])
print("threads: %s" % (__import__("os").environ.get("OPENBLAS_NUM_THREADS", "all cores")))
print("kernel assembly:              %8.3f s" % (b["BM_SecondOrderKernel"]["real_time"] / 1000.0))
print("program eigen-solve (CHEEVD): %8.3f s  eigenvalues %.6e .. %.6e, peak %.0f MB"
      % (eig["real_time"], eig["lowest"], eig["highest"], eig["peak_MB"]))
print("numpy.linalg.eigh complex64:  %8.3f s  eigenvalues %s .. %s, peak %s MB"
      % (ns, np_out["lowest"], np_out["highest"], np_out["peak_MB"]))
print("program / numpy = %.2f" % (eig["real_time"] / ns))
print("eigen-solve, check and sums:  %8.3f s  peak %.0f MB" % (stat["real_time"], stat["peak_MB"]))
PY
