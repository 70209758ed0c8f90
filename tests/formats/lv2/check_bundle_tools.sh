#!/usr/bin/env bash
# The bundle as the LV2 tools see it: lv2_validate finds no error and no
# warning in its Turtle (where lv2_validate and its sord_validate are
# installed), lv2ls lists the plug-in, and lv2info shows its name, its
# ports in order and the 100 presets. Exits 77 (skipped) without lilv-utils.
#
#   check_bundle_tools.sh <the vornak.lv2 bundle folder> <plug-in URI>
set -uo pipefail
bundle=$(realpath "$1") uri=$2
# An LV2_PATH entry of this run's own that holds the bundle and nothing
# else (lilv reads every folder in an entry as a bundle).
path=$(mktemp -d "${TMPDIR:-/tmp}/vornak-lv2-path.XXXXXX")
trap 'rm -rf "$path"' EXIT
ln -s "$bundle" "$path/vornak.lv2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in lv2ls lv2info; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool missing (lilv-utils)"; exit 77; }
done

if command -v lv2_validate >/dev/null 2>&1 && command -v sord_validate >/dev/null 2>&1; then
    report=$(lv2_validate "$bundle"/manifest.ttl "$bundle"/vornak.ttl "$bundle"/presets.ttl 2>&1)
    echo "$report" | tail -3
    # lv2_validate notes the schema files it skips; anything else that
    # says error or warning is a finding.
    if echo "$report" | grep -v '^Skipping file' | grep -qiE 'error|warn' &&
        ! echo "$report" | grep -v '^Skipping file' | grep -iE 'error|warn' |
            grep -qxE 'Found 0 errors among [0-9]+ files \(checked [0-9]+ restrictions\)'; then
        echo "$report"
        fail "lv2_validate reports errors or warnings"
    fi
    echo "$report" | grep -qE '^Found 0 errors' || fail "lv2_validate did not finish its check"
else
    echo "note: lv2_validate or sord_validate missing (lv2-dev, sordi): Turtle not validated"
fi

export LV2_PATH=$path
listed=$(lv2ls 2>&1)
[ "$listed" = "$uri" ] || fail "lv2ls lists '$listed', not only $uri"

info=$(lv2info "$uri" 2>&1)
echo "$info" | grep -qE '^[[:space:]]*Name:[[:space:]]+Vornak$' || fail "lv2info: no name Vornak"
echo "$info" | grep -q 'ui#X11UI' || fail "lv2info: no X11 editor"
echo "$info" | grep -q 'state#interface' || fail "lv2info: no state interface"
symbols=$(echo "$info" | sed -n 's/^[[:space:]]*Symbol:[[:space:]]*//p' | tr '\n' ' ')
expected="filter_type cutoff resonance distortion_type drive distortion_after_filter mix bypass "
expected+="unused_1 unused_2 unused_3 unused_4 in_left in_right out_left out_right control notify "
expected+="smoothed_cutoff smoothed_resonance program "
[ "$symbols" = "$expected" ] || fail "lv2info: ports are '$symbols'"
# The presets: the lines between "Presets:" and the first port.
presets=$(echo "$info" | awk '/Presets:/ {on = 1; next} /Port 0:/ {on = 0} on && NF' | wc -l)
[ "$presets" -eq 100 ] || fail "lv2info lists $presets presets, not 100"
echo "$info" | grep -qE '^[[:space:]]+LP 30dB$' || fail "lv2info: no preset LP 30dB"
echo "$info" | grep -q '0.015 = "LP 30dB"' || fail "lv2info: filter type scale points"

[ "$failures" -eq 0 ] || exit 1
echo "lv2_validate, lv2ls and lv2info take the bundle"
