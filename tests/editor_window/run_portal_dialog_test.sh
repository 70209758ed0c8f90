#!/usr/bin/env bash
# Runs the portal dialog test on a private session bus of its own (a
# dbus-daemon with no services to start, so that nothing but the test's
# stand-in can answer for the portal). Exit 77 (skipped) when dbus-daemon
# is missing.
#   run_portal_dialog_test.sh <test program> <artefact directory>
set -uo pipefail
command -v dbus-daemon > /dev/null 2>&1 || { echo "skipped: dbus-daemon missing"; exit 77; }
mkdir -p "$2"
config=$(mktemp)
addressFile=$(mktemp)
cat > "$config" << 'CONFIG'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
dbus-daemon --config-file="$config" --nofork --print-address=3 3> "$addressFile" 2> /dev/null &
bus=$!
for _ in $(seq 100); do [ -s "$addressFile" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$addressFile")
export DBUS_SESSION_BUS_ADDRESS
rm -f "$addressFile"
if [ -z "$DBUS_SESSION_BUS_ADDRESS" ]; then
    echo "skipped: the private bus did not start"
    kill "$bus" 2> /dev/null
    rm -f "$config"
    exit 77
fi
# No display and no dialog program: only the portal can answer.
env -u DISPLAY PATH=/nonexistent "$1" "$2"
status=$?
kill "$bus" 2> /dev/null
wait "$bus" 2> /dev/null
rm -f "$config"
exit $status
