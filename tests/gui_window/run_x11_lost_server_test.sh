#!/usr/bin/env bash
# Runs the lost-server test: the program opens a window on a private Xvfb,
# the script ends the server under it and the program must end by itself
# with status 0. Exit 77 (skipped) when Xvfb is missing.
#   run_x11_lost_server_test.sh <test program> <artefact directory>
set -uo pipefail
source "$(dirname "$0")/../support/private_xvfb.sh"
command -v Xvfb > /dev/null 2>&1 || { echo "skipped: Xvfb missing"; exit 77; }
out=$2
mkdir -p "$out"
rm -f "$out/lost-server-ready" "$out/lost-server-gone"
startPrivateXvfb
"$1" "$out" &
program=$!
for _ in $(seq 600); do
  [ -e "$out/lost-server-ready" ] && break
  kill -0 $program 2> /dev/null || break
  sleep 0.05
done
stopPrivateXvfb
touch "$out/lost-server-gone"
wait $program
status=$?
echo "program status $status"
exit $status
