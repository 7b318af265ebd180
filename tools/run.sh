#!/usr/bin/env bash
# Builds Lomvida (installing what is missing) and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh" "$root/build" -DLOMVIDA_TESTS=OFF -DLOMVIDA_BENCH=OFF
exec "$root/build/bin/lomvida" "$@"
