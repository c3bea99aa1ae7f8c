#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# In CI (CI=true) warnings are errors, the Debian package is built and
# checked (scripts/check-package.sh), the tests run once more in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer (QUORVEL_SANITIZE=1
# asks for that run outside CI too), and the fuzz targets are built with
# clang and run for a bounded number of executions each (QUORVEL_FUZZ=1 asks
# for that outside CI; scripts/fuzz.sh runs them for longer).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

./scripts/install-deps.sh

# The source folders include one another without a cycle, and nothing
# outside app/ reaches into the main window.
python3 scripts/include-graph.py

# Every text of the interface has its English translation.
./scripts/check-translations.sh

jobs=$(nproc)
werror=OFF
sanitize=${QUORVEL_SANITIZE:-0}
fuzz=${QUORVEL_FUZZ:-0}
if [[ "${CI:-}" == "true" ]]; then
  werror=ON
  sanitize=1
  fuzz=1
fi

cmake -S . -B build -DQUORVEL_WERROR="$werror"
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# In CI the Debian package is built, installed, started and removed again.
if [[ "${CI:-}" == "true" ]]; then
  ./scripts/check-package.sh build
fi

if [[ "$sanitize" == "1" ]]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
        -DQUORVEL_WERROR="$werror" -DQUORVEL_BUILD_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  (cd build-asan && ctest --output-on-failure -j"$jobs")
fi

if [[ "$fuzz" == "1" ]]; then
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON \
        -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_WERROR="$werror"
  cmake --build build-fuzz -j"$jobs" --target quorvel_fuzzers
  (cd build-fuzz && ctest --output-on-failure -j"$jobs" -L fuzz)
fi
