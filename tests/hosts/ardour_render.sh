#!/usr/bin/env bash
# Renders audio through the Linux plug-in inside Ardour, headless (see
# ardour_session.sh): a session per case of ardourStoredCases, its master
# bus exported to a 32-bit float WAV file, which is then checked. Exits 77
# (skipped) where Ardour or python3 is not installed.
#
#   tests/hosts/ardour_render.sh path/to/vornak.so
set -euo pipefail
source "$(dirname "$0")/ardour_session.sh"

plugin=$(realpath "$1")
ardour_require ardour-vst-scanner
ardour_work vornak-ardour
ardour_home "$work"
ardour_install_scanned "$plugin" "$work/vst" vornak.so ardour-vst-scanner lxvst

for line in "${ardourStoredCases[@]}"; do
    read -r name params <<<"$line"
    ardour_render "$work" "$name" "$name" LXVST Vornak \
        "assert(fx:to_insert():plugin(0):parameter_count() == 12, \"not 12 parameters\")
$(ardour_setters "$params")"
done

ardour_check "$work" "$rate" "$seconds" <<'EOF'
import sys
from ardour_renders import Checks, measure, read_float_wav

work, rate, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
check = Checks()
check.stored_cases(lambda name: measure(
    name, read_float_wav("%s/%s.wav" % (work, name), rate), rate, seconds))
check.finish("Ardour rendered Vornak: bypass, low-pass, mix and distortion as set")
EOF
