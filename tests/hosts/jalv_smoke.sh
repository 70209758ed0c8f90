#!/usr/bin/env bash
# The LV2 bundle in jalv, headless, on a private JACK server with the dummy
# driver: jalv loads the plug-in, a preset is loaded through jalv's console
# and the plug-in runs with it (the smoothed cutoff and resonance it reports
# reach the preset's values) as its program (the program port names it); the
# unused parameters are not among jalv's controls. Exits 77 (skipped) where jalv or jackd is not
# installed or the server does not start here.
#
#   tests/hosts/jalv_smoke.sh <the vornak.lv2 bundle folder> <plug-in URI>
set -uo pipefail
bundle=$(realpath "$1") uri=$2
for tool in jalv jackd; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-jalv.XXXXXX")
# jalv's LV2_PATH: a folder of this run's own holding only the bundle.
lv2Path=$work/lv2-path
mkdir "$lv2Path" && ln -s "$bundle" "$lv2Path/vornak.lv2"
server=vornak-jalv-$$
jackPid=""
cleanup() {
    [ -n "$jackPid" ] && kill "$jackPid" 2>/dev/null && wait "$jackPid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work JACK_DEFAULT_SERVER=$server JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -n "$server" -d dummy -r 44100 -p 256 >"$work/jackd.log" 2>&1 &
jackPid=$!
for _ in $(seq 50); do
    grep -q "JACK server starting" "$work/jackd.log" 2>/dev/null && break
    sleep 0.1
done
sleep 0.5
if ! kill -0 "$jackPid" 2>/dev/null; then
    cat "$work/jackd.log"
    echo "SKIP: the dummy JACK server does not start here"
    jackPid=""
    exit 77
fi

# Preset 7, "HP 30dB": filter type 0.085, cutoff 0.4384, resonance 0.7387.
{
    printf 'presets\npreset %s#preset-007\n' "$uri"
    sleep 2
    printf 'controls\nmonitors\n'
    sleep 1
} | LV2_PATH=$lv2Path timeout 20 jalv -n vornak-$$ "$uri" >"$work/jalv.log" 2>&1
status=$?
cat "$work/jalv.log" | grep -v '^https' | head -40
[ "$status" -eq 0 ] || { echo "FAIL: jalv exited with status $status"; exit 1; }

python3 - "$work/jalv.log" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
def last(symbol):
    found = re.findall(r"(?:^|> )%s = ([-0-9.]+)" % symbol, text, re.M)
    return float(found[-1]) if found else None
failures = []
if last("filter_type") != 0.085:
    failures.append("the preset set filter_type to %s, not 0.085" % last("filter_type"))
if last("program") != 7:
    failures.append("the program port says %s, not 7: the preset is not the current program" % last("program"))
if re.search(r"unused_\d", text):
    failures.append("jalv offers the unused parameters as controls")
for symbol, wanted in (("smoothed_cutoff", 0.4384), ("smoothed_resonance", 0.7387)):
    value = last(symbol)
    if value is None or abs(value - wanted) > 0.001:
        failures.append("%s is %s, not about %s: the plug-in did not run the preset" % (symbol, value, wanted))
for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print("jalv ran the plug-in with preset 7 as its program")
PY
