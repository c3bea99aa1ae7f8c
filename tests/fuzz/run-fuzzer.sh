#!/usr/bin/env bash
# Runs one fuzz target: run-fuzzer.sh BINARY SEEDS WORK [libFuzzer options...]
# SEEDS is the corpus kept in the tree and is only read; inputs that find new
# coverage, and any input that breaks an invariant or crashes, are written
# under WORK. The exit status is the fuzzer's: 0 when nothing was found.
set -euo pipefail
binary=$1 seeds=$2 work=$3
shift 3
mkdir -p "$work/corpus" "$work/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
exec "$binary" -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@" "$work/corpus" "$seeds"
