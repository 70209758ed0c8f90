#!/usr/bin/env bash
# Runs the Windows editor window test in wine on a private Xvfb display,
# takes a screenshot of the screen while the editor shows, crops the 778 x 167
# face out of it (the program writes its position into <dir>/ready) and keeps
# both pictures in the artefact directory. Exit 77 (skipped) when Xvfb,
# ImageMagick or wine is missing.
#   run_win32_editor_window_test.sh <test.exe> <artefact directory> <wine-run script>
set -uo pipefail
exe=$1
out=$2
wine_run=$3
for tool in Xvfb import convert /usr/lib/wine/wine64; do
  command -v "$tool" > /dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
mkdir -p "$out"
rm -f "$out/ready" "$out/shot-done" "$out/win32_editor_screen.png" "$out/win32_editor_screenshot.png"

# A display of our own, numbered by the server.
displayFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3> "$displayFile" 2> /dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$displayFile")"
rm -f "$displayFile"
# A wine prefix of this test's own, so other wine runs are not disturbed.
export WINEPREFIX="${TMPDIR:-/tmp}/vornak-wine-editor-$(id -u)"

# The program finds vornak.dll beside itself; wine's drive Z: is the Unix root.
cd "$(dirname "$exe")"
"$wine_run" "$exe" "Z:${out//\//\\}" &
program=$!
for _ in $(seq 2400); do
  [ -s "$out/ready" ] && break
  kill -0 $program 2> /dev/null || break
  sleep 0.05
done
if [ -s "$out/ready" ]; then
  read -r x y w h < "$out/ready"
  if import -window root "$out/win32_editor_screen.png"; then
    convert "$out/win32_editor_screen.png" -crop "${w}x${h}+${x}+${y}" +repage \
      "$out/win32_editor_screenshot.png" &&
      echo "screenshot: $out/win32_editor_screenshot.png"
  fi
fi
touch "$out/shot-done"
wait $program
status=$?
WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2> /dev/null || true
kill $xvfb 2> /dev/null
wait $xvfb 2> /dev/null
exit $status
