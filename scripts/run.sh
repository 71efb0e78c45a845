#!/usr/bin/env bash
# Installs what is missing, builds and starts qvhost; extra arguments go to qvhost (--help lists them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
QV_BENCHMARKS=OFF QV_TARGETS=qvhost bash "$root/scripts/build.sh"
exec "${QV_BUILD_DIR:-$root/build}/bin/qvhost" "$@"
