#!/usr/bin/env bash
# Runs one fuzz target: run-fuzzer.sh BINARY SEEDS OUT [libFuzzer options...]
# SEEDS is the corpus kept in the tree and is only read; inputs that find new
# coverage, and any input that breaks an invariant or crashes, are written
# under OUT. The exit status is the fuzzer's: 0 when nothing was found.
set -euo pipefail
binary=$1 seeds=$2 out=$3
shift 3
mkdir -p "$out/corpus" "$out/artifacts"
# Allocation stacks, the fill of new memory and a large quarantine would cost
# most of the time of a run; a report that needs them comes from running the
# kept input again with the sanitizers' defaults.
export ASAN_OPTIONS="malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
exec "$binary" -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$@" "$out/corpus" "$seeds"
