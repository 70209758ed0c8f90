#!/usr/bin/env bash
# Renders audio through the Linux VST3 bundle inside Ardour, headless: a Lua
# session script (ardour7-lua, with Ardour's dummy audio backend) builds a
# session whose stereo track runs a 1 kHz sine generator into Vornak with
# the parameters of each case, and ardour7-export renders the master bus to
# a 32-bit float WAV file, which is then checked. Exits 77 (skipped) where
# Ardour or python3 is not installed.
#
#   tests/hosts/ardour_vst3_render.sh path/to/vornak.vst3
#
# Ardour's VST3 host shows parameters at their declared defaults after
# loading, and deadlocks when a plug-in restarts its component while a
# state loads: the session sets every parameter it checks itself.
set -euo pipefail

plugin=$(realpath "$1")
scanner=/usr/lib/ardour7/ardour-vst3-scanner
for tool in ardour7-lua ardour7-export python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (Debian packages ardour and python3)"
        exit 77
    fi
done
[ -x "$scanner" ] || { echo "SKIP: $scanner is missing"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-ardour.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Ardour keeps its configuration and plug-in cache per user: a home of the
# run's own leaves the real one alone.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
# Ardour 7.3's AVX-512 mixing routines run past the ends of their buffers
# on processors that have AVX-512: now and then a render carries garbage
# every 2048th frame in one channel, or Ardour aborts, with or without a
# plug-in. This mask of processor features (flush-to-zero, denormals-are-
# zero, SSE, SSE2, AVX, FMA) leaves AVX-512 out, so every Ardour process
# here mixes with its AVX routines.
export ARDOUR_FPU_FLAGS=95
mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7" "$XDG_CACHE_HOME" "$work/vst3"
cp -r "$plugin" "$work/vst3/vornak.vst3"
# Ardour takes a cache entry as current only when it is newer than the
# plug-in file, to the second.
find "$work/vst3" -exec touch -d "1 minute ago" {} +

# The session tool only reads the plug-in cache, which the scanner writes.
# The scanner exits 0 even for a module it cannot load: its report says.
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f "$work/vst3/vornak.vst3" >"$work/scan.log" 2>&1 || true
if ! grep -q "Found Plugin: Vornak" "$work/scan.log"; then
    cat "$work/scan.log"
    echo "FAIL: Ardour's scanner did not find the plug-in in the bundle"
    exit 1
fi
cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="use-vst3" value="1"/>
    <Option name="plugin-path-vst3" value="$work/vst3"/>
  </Config>
</Ardour>
EOF

rate=44100
seconds=2
# Ardour 7 positions in its session file are in superclock units
# (282240000 per second).
sessionEnd=$((282240000 * seconds))

# render NAME "index=value ..." : session with the generator and Vornak set
# to the given parameters, exported to $work/NAME.wav.
render() {
    local name=$1 params=$2 dir=$work/$1
    local setters=""
    for pair in $params; do
        setters+="ARDOUR.LuaAPI.set_processor_param(fx, ${pair%%=*}, ${pair#*=})"$'\n'
    done
    cat >"$work/$name.lua" <<EOF
AudioEngine:set_backend("None (Dummy)", "", "")
create_session("$dir", "$name", $rate)
local track = Session:new_audio_track(2, 2, nil, 1, "Tone",
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local gen = ARDOUR.LuaAPI.new_luaproc(Session, "SinGen")
assert(not gen:isnil(), "no SinGen")
track:add_processor_by_index(gen, 0, nil, true)
ARDOUR.LuaAPI.set_processor_param(gen, 0, 1000)
ARDOUR.LuaAPI.set_processor_param(gen, 1, -6)
local fx = ARDOUR.LuaAPI.new_plugin(Session, "Vornak", ARDOUR.PluginType.VST3, "")
assert(not fx:isnil(), "Ardour did not find the Vornak plug-in")
track:add_processor_by_index(fx, 1, nil, true)
local pl = fx:to_insert():plugin(0)
for i = 0, pl:parameter_count() - 1 do
  local ok, ctl = pl:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
  print("param " .. i .. " " .. pl:parameter_label(i) .. " = " .. tostring(ARDOUR.LuaAPI.get_processor_param(fx, i, true)))
end
$setters
-- Ardour works a new processor's latency into the route and the session
-- asynchronously, in its process and butler threads. The session is saved
-- for the export only once the route's latency includes the plug-in's and
-- the figures have held still over several process cycles.
local function latencies()
  return table.concat({track:signal_latency(), track:playback_latency(true),
    Session:worst_route_latency(), Session:worst_latency_preroll()}, " ")
end
local last, steady = nil, 0
for _ = 1, 1000 do
  assert(ARDOUR.LuaAPI.wait_for_process_callback(1, 1000), "the engine does not run")
  local now = latencies()
  if now == last and track:signal_latency() >= fx:signal_latency() then
    steady = steady + 1
  else
    steady = 0
  end
  last = now
  if steady >= 8 then break end
end
assert(steady >= 8, "the route's latency did not settle: " .. tostring(last))
print("latency settled: " .. last)
Session:save_state("", false, false, false, false, false)
print("session ready")
EOF
    if ! timeout 120 ardour7-lua "$work/$name.lua" >"$work/$name.lua.log" 2>&1 ||
        ! grep -q "session ready" "$work/$name.lua.log"; then
        cat "$work/$name.lua.log"
        echo "FAIL: $name: the session script did not finish"
        return 1
    fi
    # The export covers the session range, which a session without regions
    # lacks: give it one of $seconds seconds.
    sed -i "s|<Locations/>|<Locations><Location id=\"90001\" name=\"session\" start=\"a0\" end=\"a$sessionEnd\" flags=\"IsSessionRange\" locked=\"0\" timestamp=\"0\" cue=\"0\"/></Locations>|" \
        "$dir/$name.ardour"
    # ardour7-export now and then hangs before it processes a cycle (about
    # one export in a hundred, with or without a plug-in): a 2-second
    # export takes a few seconds, so one that is still running after 40 is
    # stopped and started again. Any other failure ends the test.
    local attempt status
    for attempt in 1 2 3; do
        status=0
        timeout 40 ardour7-export -b float -o "$work/$name.wav" "$dir" "$name" \
            >"$work/$name.export.log" 2>&1 || status=$?
        [ "$status" -eq 124 ] || break
        echo "note: $name: ardour7-export hung (attempt $attempt); starting it again"
        rm -f "$work/$name.wav"
    done
    if [ "$status" -ne 0 ] || [ ! -s "$work/$name.wav" ]; then
        cat "$work/$name.export.log"
        echo "FAIL: $name: ardour7-export wrote no file (exit status $status)"
        return 1
    fi
}

# Parameter indices: 0 FiltType, 1 Cutoff, 2 Reso, 3 DistType, 4 Drive,
# 5 DistRout, 6 Mix, 7 Bypass. Menu entry k is stored as (k + 0.5) / 100.
render bypassed "7=1"

render lowpass "0=0.015 1=0 2=0 3=0.005 6=1 7=0"
render dry "0=0.015 1=0 2=0 3=0.005 6=0 7=0"
render clipped "0=0.005 3=0.055 4=1 6=1 7=0"

python3 - "$work" "$rate" "$seconds" <<'EOF'
import math, struct, sys

work, rate, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

def read_float_wav(path):
    data = open(path, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV file"
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            samples = struct.unpack("<%df" % (len(body) // 4), body[:len(body) // 4 * 4])
        pos += 8 + size + (size & 1)
    code, channels, file_rate, _, _, bits = fmt
    assert code in (3, 0xFFFE) and bits == 32, "not 32-bit float"
    assert channels == 2 and file_rate == rate, (channels, file_rate)
    return samples[0::2], samples[1::2]

def measure(name):
    left, right = read_float_wav("%s/%s.wav" % (work, name))
    assert len(left) >= rate * seconds - 1, "%s: %d frames" % (name, len(left))
    for channel in (left, right):
        assert all(math.isfinite(x) for x in channel), name + ": non-finite output"
    # The second half: past the smoothing of cutoff and resonance.
    half = len(left) // 2
    rms = [math.sqrt(sum(x * x for x in c[half:]) / (len(c) - half)) for c in (left, right)]
    peak = max(abs(x) for c in (left, right) for x in c[half:])
    print("%-9s rms %.5f %.5f  peak %.5f" % (name, rms[0], rms[1], peak))
    return rms, peak

failures = []
def check(condition, text):
    if not condition:
        failures.append(text)

bypassed, _ = measure("bypassed")
lowpass, _ = measure("lowpass")
dry, _ = measure("dry")
_, clippedPeak = measure("clipped")
sine = 10 ** (-6 / 20) / math.sqrt(2)  # a -6 dBFS sine's RMS
for c in range(2):
    check(abs(bypassed[c] - sine) < 0.02 * sine, "Bypass 1 passes the sine unchanged")
    check(abs(dry[c] - bypassed[c]) < 0.01 * sine, "Mix 0 gives the dry signal")
    check(lowpass[c] < 0.01 * bypassed[c], "LP 30dB at cutoff 0 removes the 1 kHz tone")
# Hard clip at drive 1 limits to 2·e^-5 (fast) times e^2/2: about 0.05.
check(clippedPeak < 0.06, "Hard clip at drive 1 limits the peak")
for text in failures:
    print("FAIL:", text)
if failures:
    sys.exit(1)
print("Ardour rendered Vornak: bypass, low-pass, mix and distortion as set")
EOF
