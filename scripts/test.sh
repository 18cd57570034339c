#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, the integration tests against real Dovecot, SMTP and HTTP
# servers that they start themselves, and a short run of each fuzz target.
#
#   PRV_FUZZ_SECONDS   seconds per fuzz target (default 10; 0 skips fuzzing)
#   PRV_JOBS           parallel build and test jobs (default: number of cores)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/deps.sh test

jobs=${PRV_JOBS:-$(nproc)}
build=${PRV_TEST_BUILD_DIR:-$root/build/asan}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPRV_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
# The install set, which the installer's own test installs from.
cmake --build "$build" -j "$jobs" --target install-set
# The Debian package, which its own test checks and unpacks.
cmake --build "$build" --target package >/dev/null

if [ "${PRV_FUZZ_SECONDS:-10}" != 0 ]; then
  scripts/fuzz.sh "${PRV_FUZZ_SECONDS:-10}"
fi

cd "$build"
ctest --output-on-failure -j "$jobs"
