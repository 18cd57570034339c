#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds (default 60) on a copy of its seed corpus, and prints what each
# tried: its runs and inputs a second.
#
#   scripts/fuzz.sh [SECONDS]        e.g. scripts/fuzz.sh 3600 for a long run
#   PRV_FUZZ_JOBS                    targets run at once (default 1)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=${PRV_FUZZ_BUILD_DIR:-$root/build/fuzz}
parallel=${PRV_FUZZ_JOBS:-1}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRV_FUZZ=ON -DPRV_WITH_QT=OFF -DPRV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${PRV_JOBS:-$(nproc)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target on its own copy of the seeds; its log and exit status stay in $work.
fuzz() {
  local target=$1 name corpus seeds
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
  local status=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$name-" "$corpus" >"$work/$name.log" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
}

targets=()
for target in "$build"/bin/fuzz_*; do
  [ -x "$target" ] || continue
  targets+=("$target")
  echo "fuzzing $(basename "$target") for ${seconds}s"
  fuzz "$target" &
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
done
wait

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [ "$(cat "$work/$name.status")" != 0 ]; then
    echo "FAILED: $name"; tail -n 40 "$work/$name.log"
    mkdir -p "$root/build/fuzz-artifacts"
    cp "$work/$name"-* "$root/build/fuzz-artifacts/" 2>/dev/null || true
    status=1
  else
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log")
    echo "$name: ${runs:-?} inputs, ${rate:-?} a second"
  fi
done
exit $status
