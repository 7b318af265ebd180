#!/usr/bin/env bash
# Installs what is missing on Debian 12, then configures and builds.
# Usage: tools/setup.sh BUILD_DIR [extra cmake options...]
set -euo pipefail

# Build: compiler and the lld linker, Qt with its Czech translation, libical, SQLite, the
# Arial metrics; QtKeychain with the Secret Service library it opens at run time; the time
# zones libical builds its VTIMEZONEs from.
packages=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
          libical-dev libsqlite3-dev fonts-liberation2 lld qtkeychain-qt6-dev libsecret-1-0 tzdata)
# Tests (tools/test.sh sets LOMVIDA_TEST_TOOLS=1): clang (libFuzzer), Xvfb, PDF tools,
# desktop-file and AppStream checks, two more iCalendar readers (one by its own zone database,
# one by the VTIMEZONE), a second holiday table,
# dpkg tools for the package, a compiler cache; a CalDAV server, a private session bus and a
# keyring for the publishing and reminder tests.
if [ "${LOMVIDA_TEST_TOOLS:-0}" = 1 ]; then
    packages+=(clang libclang-rt-14-dev xvfb xauth poppler-utils desktop-file-utils appstream
               python3-icalendar python3-vobject python3-holidays dpkg-dev file ccache
               python3-radicale dbus dbus-daemon gnome-keyring)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
# A compiler cache, where one is installed, makes rebuilds of other clones cheap: paths
# inside the clone count relative to it, and the shared test header image is cacheable.
launcher=()
if command -v ccache >/dev/null 2>&1; then
    ccache_env="CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=true"
    ccache_env+=";CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;$ccache_env;ccache")
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
# LOMVIDA_BUILD_TARGET builds one target (and what it needs) instead of everything.
cmake --build "$build" -j"$(nproc)" ${LOMVIDA_BUILD_TARGET:+--target "$LOMVIDA_BUILD_TARGET"}
