#!/usr/bin/env bash
# Runs FILE READ of the same lines over 36 and over 360 headings (a .5p run
# of 40 panels, and a .3 alone) in the Release build on one OpenBLAS
# thread, and prints the CPU time of each read with the ratio of the wide
# run to the narrow one: a read should not cost more for being spread over
# more headings (within twice). The Release build is made in build-release
# when its benchmark is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/release_build.sh"
bench=$(releaseBenchmark liskavor_bench_wamit)
export OPENBLAS_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The runs are written into the current folder: use the scratch one.
(cd "$work" && "$bench" --benchmark_filter='BM_WamitHeadingsFileRead' --benchmark_repetitions=3 \
  --benchmark_format=json >bench.json)
/usr/bin/python3 - "$work/bench.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
runs = [x for x in d["benchmarks"] if x.get("run_type") == "iteration"]
def best(name):
    return min(x["cpu_time"] for x in runs if x["run_name"].startswith("BM_WamitHeadingsFileRead/" + name))
for kind in ("5p", "3"):
    narrow, wide = best(kind + "/36x100"), best(kind + "/360x10")
    print(".%-3s 36 headings x 100 periods %9.1f ms CPU, 360 x 10 %9.1f ms CPU, ratio %.2f (best of 3)"
          % (kind, narrow, wide, wide / narrow))
PY
