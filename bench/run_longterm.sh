#!/usr/bin/env bash
# Runs the long-term benchmark of the Release build (long-term response and
# long-term fatigue) and the numpy form of the long-term response on the
# same inputs, both on one OpenBLAS thread, and prints the times side by
# side with their ratio. The Release build is made in build-release when
# its benchmark is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/release_build.sh"
bench=$(releaseBenchmark liskavor_bench_longterm)
export OPENBLAS_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-cells "$work/cells.txt"
# Best of five on both sides: the machine may be shared, and the least
# disturbed run is the fairest figure of each.
"$bench" --benchmark_repetitions=5 --benchmark_format=json >"$work/bench.json"
numpy_out=$(/usr/bin/python3 "$root/bench/longterm_numpy.py" "$work/cells.txt")
/usr/bin/python3 - "$work/bench.json" "$numpy_out" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
runs = [x for x in d["benchmarks"] if x.get("run_type") == "iteration"]
def best(name):
    return min((x for x in runs if x["run_name"] == name), key=lambda x: x["real_time"])
lt, fat = best("BM_LongTermResponse"), best("BM_LongTermFatigue")
np_out = dict(line.split() for line in sys.argv[2].splitlines())
numpy_ms = float(np_out["numpy_ms"])
print("long-term response, C++ (best of 5): %8.2f ms  sum of values %.6e" % (lt["real_time"], lt["sum_values"]))
print("long-term response, numpy (best of 5): %6.2f ms  sum of values %s" % (numpy_ms, np_out["sum_values"]))
print("numpy / C++ = %.1f" % (numpy_ms / lt["real_time"]))
print("long-term fatigue, C++ (best of 5):  %8.2f ms  damage %.6e" % (fat["real_time"], fat["damage"]))
PY
