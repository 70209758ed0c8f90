#!/usr/bin/env bash
# Renders audio through the LV2 bundle inside Ardour, headless (see
# ardour_session.sh): a session per case of ardourStoredCases given as port
# values, and one with a factory preset loaded, each exported to a 32-bit
# float WAV file, which is then checked; with the preset loaded, the
# plug-in's program output port names the preset's program. Exits 77 (skipped) where Ardour or
# python3 is not installed.
#
#   tests/hosts/ardour_lv2_render.sh <the vornak.lv2 bundle folder> <plug-in URI>
set -euo pipefail
source "$(dirname "$0")/ardour_session.sh"

bundle=$(realpath "$1") uri=$2
ardour_require
ardour_work vornak-ardour-lv2
ardour_home "$work"
# An LV2_PATH entry of this run's own holding only the bundle.
lv2Path=$work/lv2-path
mkdir "$lv2Path" && ln -s "$bundle" "$lv2Path/vornak.lv2"
# Ardour finds LV2 bundles through lilv, which reads LV2_PATH.
export LV2_PATH=$lv2Path:/usr/lib/lv2

# render NAME "index=value ..." [PRESET] : Vornak (LV2) with the port values
# set and then the factory preset PRESET loaded, exported to $work/NAME.wav.
render() {
    local name=$1 params=$2 preset=${3:-}
    local setup report=""
    setup="assert(fx:to_insert():plugin(0):get_info().unique_id == \"$uri\", \"not the LV2 plug-in\")
$(ardour_setters "$params")"
    if [ -n "$preset" ]; then
        setup+="
local insert = fx:to_insert():plugin(0)
local record = insert:preset_by_label(\"$preset\")
assert(record and record.valid, \"no preset $preset\")
assert(insert:load_preset(record), \"the preset did not load\")
print(\"preset loaded; filter type \" .. ARDOUR.LuaAPI.get_processor_param(fx, 0, true))"
        # Ardour counts control ports, outputs included: the program port
        # (port 20) is its control 14.
        report="print(\"program port \" .. ARDOUR.LuaAPI.get_processor_param(fx, 14, true))"
    fi
    ardour_render "$work" "$name" "$name" LV2 "$uri" "$setup" "$report"
}

for line in "${ardourStoredCases[@]}"; do
    read -r name params <<<"$line"
    render "$name" "$params"
done
# Preset 19, "FIL W-Shape", and the same values set as ports: the same sound.
render preset "" "FIL W-Shape"
grep "^program port" "$work/preset.lua.log"
grep -qxE "program port 19(\.0)?" "$work/preset.lua.log" ||
    { echo "FAIL: after the preset FIL W-Shape the program port does not say 19"; exit 1; }
render ported "0=0.305 1=0.5341 2=0.4193 3=0 4=0.5 5=0 6=1 7=0"

ardour_check "$work" "$rate" "$seconds" <<'EOF'
import sys
from ardour_renders import SINE, Checks, measure, read_float_wav

work, rate, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

def measure_case(name):
    return measure(name, read_float_wav("%s/%s.wav" % (work, name), rate), rate, seconds)

check = Checks()
bypassed = check.stored_cases(measure_case)
preset, _ = measure_case("preset")
ported, _ = measure_case("ported")
for c in range(2):
    check(abs(preset[c] - ported[c]) < 1e-4 * SINE, "the preset plays its program's values")
    check(abs(preset[c] - bypassed[c]) > 0.01 * SINE, "the preset changes the sound")
check.finish("Ardour rendered Vornak (LV2): bypass, low-pass, mix, distortion and a preset as set")
EOF
