#!/usr/bin/env bash
# The Windows tree's check that its vornak-render.exe renders what the
# Linux build renders: runs the Linux tree's comparison test with this
# build's tool. Exits 77 (skipped) when there is no Linux build to compare
# with.
#
#   matches-linux.sh LINUX_RENDER_TESTS WINDOWS_RENDER_EXE
set -euo pipefail
linuxTests=$1
windowsTool=$2
if [ ! -x "$linuxTests" ]; then
    echo "no Linux build of the render tests at $linuxTests (build the Linux tree" \
         "first, as scripts/test does, or set VORNAK_LINUX_BUILD_DIR): skipped"
    exit 77
fi
VORNAK_WINDOWS_RENDER=$windowsTool exec "$linuxTests" --gtest_filter='AcrossPlatforms.*'
