#!/usr/bin/env bash
# Builds Lomvida (installing what is missing) into build-run and starts it. Its own build
# folder, so running and testing (build) never reconfigure each other.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh" "$root/build-run" -DLOMVIDA_TESTS=OFF -DLOMVIDA_BENCH=OFF
exec "$root/build-run/bin/lomvida" "$@"
