#!/usr/bin/env bash
# Installs Lomvida as a user would: checks the installed desktop entry and AppStream data,
# builds the Debian package, installs it with apt-get, starts the installed program
# offscreen until its main window is drawn, and removes the package again.
# Uses the build folder of tools/run.sh (build-run, the program without sanitizers), and
# builds the benches there too, so that they keep compiling.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-run"
app_id=cz.lomvida.Lomvida
component_id=cz.lomvida.lomvida # AppStream's id: the desktop id in lower case
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The same options as tools/run.sh: either one reuses what the other built.
LOMVIDA_TEST_TOOLS=1 "$root/tools/setup.sh" "$build" -DLOMVIDA_WERROR=ON -DLOMVIDA_TESTS=OFF \
    -DLOMVIDA_BENCH=ON

work="$(mktemp -d)"
installed_package=""
cleanup() {
    if [ -n "$installed_package" ]; then
        $sudo apt-get remove -y -qq -o DPkg::Lock::Timeout=120 lomvida >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "-- cmake --install with a prefix and DESTDIR"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
stage="$work/stage/usr"
for f in bin/lomvida \
         "share/applications/$app_id.desktop" \
         "share/metainfo/$component_id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$app_id.svg" \
         "share/icons/hicolor/16x16/apps/$app_id.png" \
         "share/icons/hicolor/256x256/apps/$app_id.png"; do
    [ -f "$stage/$f" ] || { echo "missing after install: $f"; exit 1; }
done
# Clean means no finding at all, also no hint (both tools exit 0 on hints).
[ "$(find "$stage" -name 'lomvida-*.so' -path '*/lomvida/*' | wc -l)" -eq 3 ] \
    || { echo "the three modules are not installed"; exit 1; }
desktop_findings="$(desktop-file-validate "$stage/share/applications/$app_id.desktop" 2>&1)" || {
    echo "$desktop_findings"; exit 1; }
[ -z "$desktop_findings" ] || { echo "$desktop_findings"; exit 1; }
metainfo_findings="$(appstreamcli validate --pedantic --no-net \
    "$stage/share/metainfo/$component_id.metainfo.xml" 2>&1)" || {
    echo "$metainfo_findings"; exit 1; }
[ "$metainfo_findings" = "✔ Validation was successful." ] || { echo "$metainfo_findings"; exit 1; }

echo "-- Debian package"
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/lomvida_*.deb)"
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 \
    || { echo "the package does not depend on the Qt libraries it uses"; exit 1; }
cp "$deb" "$work/lomvida.deb"
installed_package=yes
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 \
    "$work/lomvida.deb" >/dev/null

echo "-- the installed program starts, draws its main window and ends"
home="$work/home"
mkdir -p "$home"
output="$(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    QT_QPA_PLATFORM=offscreen LOMVIDA_QUIT_WHEN_DRAWN=1 timeout 120 /usr/bin/lomvida 2>&1)" || {
    echo "$output"; echo "the installed program did not end by itself within 120 s"; exit 1; }
echo "$output" | grep -q "main window drawn" || { echo "$output"; exit 1; }
# Installed: the data live per user, never beside the program.
[ -d "$home/.local/share/Lomvida/Data" ] || { echo "no per-user data folder"; exit 1; }
[ ! -e /usr/bin/Data ] || { echo "data were created beside the installed program"; exit 1; }
[ -f "$home/.config/Lomvida/Lomvida 2.0.3.conf" ] || { echo "settings not written"; exit 1; }

echo "-- the installed program finds its modules (a PDF and a calendar file)"
for command in "--pdf $work/year.pdf" "--ics $work/year.ics"; do
    # shellcheck disable=SC2086 # the command's words
    output="$(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        timeout 120 /usr/bin/lomvida $command 2>&1)" || { echo "$output"; exit 1; }
done
head -c 5 "$work/year.pdf" | grep -q "%PDF-" || { echo "no PDF written"; exit 1; }
grep -q "BEGIN:VCALENDAR" "$work/year.ics" || { echo "no calendar file written"; exit 1; }

$sudo apt-get remove -y -qq -o DPkg::Lock::Timeout=120 lomvida >/dev/null
installed_package=""
[ ! -e /usr/bin/lomvida ] || { echo "the program is still there after removal"; exit 1; }
echo "install check passed"
