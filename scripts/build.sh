#!/usr/bin/env bash
# Configures and builds into $QV_BUILD_DIR (default build/); QV_SANITIZE=address,undefined for a
# sanitized build; QV_TARGETS="qvhost" builds only those targets and what they need.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QV_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${QV_BUILD_TYPE:-Debug}" \
  -DQV_SANITIZE="${QV_SANITIZE:-}" -DQV_BENCHMARKS="${QV_BENCHMARKS:-ON}"
targets=()
for t in ${QV_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
