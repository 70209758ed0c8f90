#!/usr/bin/env bash
# Runs the X11 toolkit test on a private Xvfb display. Exit 77 (skipped)
# when Xvfb is missing.
#   run_x11_window_test.sh <test program> <artefact directory>
set -uo pipefail
command -v Xvfb > /dev/null 2>&1 || { echo "skipped: Xvfb missing"; exit 77; }
mkdir -p "$2"
displayFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3> "$displayFile" 2> /dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$displayFile")"
rm -f "$displayFile"
"$1" "$2"
status=$?
kill $xvfb 2> /dev/null
wait $xvfb 2> /dev/null
exit $status
