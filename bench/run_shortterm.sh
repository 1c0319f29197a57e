#!/usr/bin/env bash
# Runs the short-term moments benchmark of the Release build (the batch
# kernel, the bare matrix product of its shape, and one sea state at a
# time) and its numpy counterpart on the same inputs, all on one OpenBLAS
# thread, and prints the times side by side with their ratios. The Release
# build is made in build-release when its benchmark is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/release_build.sh"
bench=$(releaseBenchmark liskavor_bench_shortterm)
export OPENBLAS_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/bench.json"
numpy_out=$(/usr/bin/python3 "$root/bench/shortterm_numpy.py")
/usr/bin/python3 - "$work/bench.json" "$numpy_out" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
med = {x["run_name"]: x for x in d["benchmarks"] if x.get("aggregate_name") == "median"}
np_out = dict(line.split() for line in sys.argv[2].splitlines())
batch = med["BM_BatchMoments"]["real_time"]
bare = med["BM_BareProduct"]["real_time"]
single = med["BM_SeaStateAtATime"]["real_time"]
numpy_ms = float(np_out["numpy_ms"])
print("batch kernel (median of 5):          %8.2f ms  sum m0 %.6e" % (batch, med["BM_BatchMoments"]["sum_m0"]))
print("bare product, same shape (median):   %8.2f ms" % bare)
print("one sea state at a time (median):    %8.2f ms  sum m0 %.6e" % (single, med["BM_SeaStateAtATime"]["sum_m0"]))
print("numpy matrix product (best of 5):    %8.2f ms  sum m0 %s" % (numpy_ms, np_out["sum_m0"]))
print("batch / bare product = %.2f" % (batch / bare))
print("numpy / batch = %.2f" % (numpy_ms / batch))
print("one at a time / batch = %.1f" % (single / batch))
PY
