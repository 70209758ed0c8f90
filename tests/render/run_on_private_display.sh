#!/usr/bin/env bash
# Runs a test program on a private Xvfb display. Exit 77 (skipped) when
# Xvfb is missing.
#   run_on_private_display.sh <test program> [arguments...]
set -uo pipefail
source "$(dirname "$0")/../support/private_xvfb.sh"
command -v Xvfb > /dev/null 2>&1 || { echo "skipped: Xvfb missing"; exit 77; }
startPrivateXvfb
"$@"
status=$?
stopPrivateXvfb
exit $status
