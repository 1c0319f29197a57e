#!/usr/bin/env bash
# Runs the short-term kernel benchmark and its numpy counterpart on the same
# inputs and prints both times and their ratio. The kernel is compiled here
# with optimisation (the test build carries sanitizers), from its own source
# and the benchmark's, into a scratch folder that is removed afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -I"$root" "$root/bench/shortterm_bench.cpp" "$root/app/statistics/stkernel.cpp" \
  -lbenchmark -lbenchmark_main -lpthread -o "$work/shortterm_bench"
"$work/shortterm_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/bench.json"
cpp_ms=$(/usr/bin/python3 -c "
import json,sys
d=json.load(open('$work/bench.json'))
b=[x for x in d['benchmarks'] if x.get('aggregate_name')=='median'][0]
print(b['real_time']); print('%.6e' % b['sum_m0'], file=sys.stderr)" 2>"$work/cpp_sum")
numpy_out=$(/usr/bin/python3 "$root/bench/shortterm_numpy.py")
numpy_ms=$(echo "$numpy_out" | awk '/numpy_ms/ {print $2}')
echo "C++ kernel (median of 5): ${cpp_ms} ms, sum m0 $(cat "$work/cpp_sum")"
echo "numpy (best of 5):        ${numpy_ms} ms, sum m0 $(echo "$numpy_out" | awk '/sum_m0/ {print $2}')"
/usr/bin/python3 -c "print('numpy / C++ = %.1f' % ($numpy_ms / $cpp_ms))"
