#!/usr/bin/env bash
# Builds Lomvida (installing what is missing) into build-run and starts it. Its own build
# folder, so running and testing (build) never reconfigure each other; the install check of
# CI builds the same folder in the same way, with the benches.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The same options as tools/ci/40-install-package.sh: either one reuses what the other built.
LOMVIDA_BUILD_TARGET=lomvida "$root/tools/setup.sh" "$root/build-run" -DLOMVIDA_WERROR=ON \
    -DLOMVIDA_TESTS=OFF -DLOMVIDA_BENCH=ON
exec "$root/build-run/bin/lomvida" "$@"
