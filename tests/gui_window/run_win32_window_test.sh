#!/usr/bin/env bash
# Runs the Windows toolkit test in wine on a private Xvfb display, takes a
# screenshot of the screen while the window shows, and keeps both in the
# artefact directory. Exit 77 (skipped) when Xvfb, ImageMagick or wine is missing.
#   run_win32_window_test.sh <test.exe> <artefact directory> <wine-run script>
set -uo pipefail
source "$(dirname "$0")/../support/private_xvfb.sh"
exe=$1
out=$2
wine_run=$3
for tool in Xvfb import /usr/lib/wine/wine64; do
  command -v "$tool" > /dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
mkdir -p "$out"
rm -f "$out/ready" "$out/shot-done" "$out/win32_window_screenshot.png"

startPrivateXvfb
# A wine prefix of this test's own, so other wine runs are not disturbed.
export WINEPREFIX="${TMPDIR:-/tmp}/vornak-wine-gui-$(id -u)"

# Wine's drive Z: is the Unix root.
"$wine_run" "$exe" "Z:${out//\//\\}" &
program=$!
for _ in $(seq 1200); do
  [ -e "$out/ready" ] && break
  kill -0 $program 2> /dev/null || break
  sleep 0.05
done
if [ -e "$out/ready" ]; then
  import -window root "$out/win32_window_screenshot.png" && echo "screenshot: $out/win32_window_screenshot.png"
fi
touch "$out/shot-done"
wait $program
status=$?
WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2> /dev/null || true
stopPrivateXvfb
exit $status
