#!/usr/bin/env bash
# Runs the X11 toolkit test on a private Xvfb display. Exit 77 (skipped)
# when Xvfb is missing.
#   run_x11_window_test.sh <test program> <artefact directory>
set -uo pipefail
source "$(dirname "$0")/../support/private_xvfb.sh"
command -v Xvfb > /dev/null 2>&1 || { echo "skipped: Xvfb missing"; exit 77; }
mkdir -p "$2"
startPrivateXvfb
"$1" "$2"
status=$?
stopPrivateXvfb
exit $status
