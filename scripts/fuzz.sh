#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them for longer than the tests
# do, one after the other:
#   scripts/fuzz.sh [-t SECONDS | -r RUNS] [-j WORKERS] [TARGET...]
# -t: time per target (default 600 s); -r: executions per target instead;
# -j: parallel worker processes per target (libFuzzer's -fork).
# Without TARGET every fuzz target runs. Each target's corpus grows in
# build-fuzz/tests/fuzz/long/TARGET/corpus and is kept between runs; an input
# that breaks an invariant is written to build-fuzz/tests/fuzz/long/TARGET/
# (crash-…), to be added to tests/fuzz/corpus/TARGET/ with its fix.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

limit=(-max_total_time=600)
workers=1
while getopts "t:r:j:" opt; do
  case $opt in
    t) limit=(-max_total_time="$OPTARG") ;;
    r) limit=(-runs="$OPTARG") ;;
    j) workers=$OPTARG ;;
    *) echo "usage: $0 [-t SECONDS | -r RUNS] [-j WORKERS] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

./scripts/install-deps.sh
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON \
      -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$(nproc)" --target quorvel_fuzzers

targets=("$@")
if (( ${#targets[@]} == 0 )); then
  for f in tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$f" .cpp)")
  done
fi

parallel=()
if (( workers > 1 )); then
  parallel=(-fork="$workers")
fi
status=0
for target in "${targets[@]}"; do
  echo "fuzz: $target"
  max_len=$(sed -n "s/^quorvel_add_fuzzer($target .*MAX_LEN \([0-9]*\).*/\1/p" tests/fuzz/CMakeLists.txt)
  tests/fuzz/run-fuzzer.sh "build-fuzz/tests/fuzz/$target" "tests/fuzz/corpus/$target" \
      "build-fuzz/tests/fuzz/long/$target" "${limit[@]}" "${parallel[@]}" -max_len="${max_len:-4096}" || status=1
done
exit $status
