#!/usr/bin/env bash
# The checker itself: on a small tree with two includes that go the wrong
# way and one that goes the right way, it must fail and name exactly those two.
set -uo pipefail
here=$(dirname "$0")
output=$("$here/check_include_directions.sh" "$here/fixture")
status=$?
expected='dsp/wrong_way.h: includes "engine/engine.h", but dsp may include only: dsp
gui/wrong_way.cpp: includes "formats/vst2/interface/aeffect.h", but gui may include only: gui common'
if [ $status -ne 1 ] || [ "$output" != "$expected" ]; then
    echo "checker answered $status with:"
    echo "$output"
    echo "expected 1 with:"
    echo "$expected"
    exit 1
fi
echo "the checker names the two wrong-way includes"
