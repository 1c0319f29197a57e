#!/usr/bin/env bash
# Replays a seed folder PASSES times in one process under a limit of LIMIT
# open descriptors, so that a target that leaves files open on each run
# fails at a later run's set-up instead of passing its few seeds.
# Usage: repeat.sh REPLAY-BINARY SEED-FOLDER PASSES LIMIT
set -eu
binary="$1"
seeds="$2"
passes="$3"
limit="$4"
args=()
for ((k = 0; k < passes; ++k)); do args+=("$seeds"); done
ulimit -n "$limit"
exec "$binary" "${args[@]}"
