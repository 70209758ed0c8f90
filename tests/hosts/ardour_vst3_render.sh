#!/usr/bin/env bash
# Renders audio through the Linux VST3 bundle inside Ardour, headless, and
# the same settings through the VST 2.4 build in the same way: a Lua
# session script (ardour7-lua, with Ardour's dummy audio backend) builds a
# session whose stereo track runs a 1 kHz sine generator into Vornak with
# the parameters of each case, and ardour7-export renders the master bus to
# a 32-bit float WAV file. The VST3 renders must sound as set and equal the
# VST 2.4 renders bit for bit. Ardour's VST3 scanner must describe the
# bundle as its Contents/Resources/moduleinfo.json does. Exits 77 (skipped)
# where Ardour or python3 is not installed.
#
#   tests/hosts/ardour_vst3_render.sh path/to/vornak.vst3 path/to/vornak.so
#
# Ardour hands a VST3 plug-in's parameters to its users, its Lua API and
# its session file in the plug-in's plain units (it converts with the
# controller's plainParamToNormalized and normalizedParamToPlain), where a
# VST 2.4 plug-in's are the stored 0..1 floats: a type is its list entry
# (0 is "off"), a switch 0 or 1, the other parameters their 0..1 value.
# Each case below gives both forms.
#
# Ardour's VST3 host shows parameters at their declared defaults after
# loading, and deadlocks when a plug-in restarts its component while a
# state loads: the session sets every parameter it checks itself.
set -euo pipefail

vst3Bundle=$(realpath "$1")
vst2Plugin=$(realpath "$2")
for tool in ardour7-lua ardour7-export python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (Debian packages ardour and python3)"
        exit 77
    fi
done
for scanner in ardour-vst3-scanner ardour-vst-scanner; do
    [ -x "/usr/lib/ardour7/$scanner" ] || { echo "SKIP: /usr/lib/ardour7/$scanner is missing"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-ardour-vst3.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Ardour 7.3's AVX-512 mixing routines run past the ends of their buffers
# on processors that have AVX-512: now and then a render carries garbage
# every 2048th frame in one channel, or Ardour aborts, with or without a
# plug-in. This mask of processor features (flush-to-zero, denormals-are-
# zero, SSE, SSE2, AVX, FMA) leaves AVX-512 out, so every Ardour process
# here mixes with its AVX routines.
export ARDOUR_FPU_FLAGS=95

rate=44100
seconds=2
# Ardour 7 positions in its session file are in superclock units
# (282240000 per second).
sessionEnd=$((282240000 * seconds))

# Each format renders in a home of its own (Ardour keeps its configuration
# and plug-in cache per user), so that the two run side by side and the
# real home is left alone.
# prepareHome FORMAT : $work/FORMAT/{home,config,cache,plugins}, plug-in
# scanned, configuration naming the plug-in folder.
prepareHome() {
    local format=$1 root=$work/$1
    mkdir -p "$root/home" "$root/config/ardour7" "$root/cache" "$root/plugins"
    local scanner option installed
    if [ "$format" = vst3 ]; then
        scanner=ardour-vst3-scanner option=vst3 installed=$root/plugins/vornak.vst3
        cp -r "$vst3Bundle" "$installed"
    else
        scanner=ardour-vst-scanner option=lxvst installed=$root/plugins/vornak.so
        cp "$vst2Plugin" "$installed"
    fi
    # Ardour takes a cache entry as current only when it is newer than the
    # plug-in file, to the second.
    find "$root/plugins" -exec touch -d "1 minute ago" {} +
    # The session tool only reads the plug-in cache, which the scanner
    # writes. The VST3 scanner exits 0 even for a module it cannot load:
    # its report says.
    local status=0
    HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_CACHE_HOME=$root/cache \
        LD_LIBRARY_PATH=/usr/lib/ardour7 "/usr/lib/ardour7/$scanner" -f "$installed" \
        >"$root/scan.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || { [ "$format" = vst3 ] && ! grep -q "Found Plugin: Vornak" "$root/scan.log"; }; then
        cat "$root/scan.log"
        echo "FAIL: Ardour's $scanner did not load the plug-in (exit status $status)"
        return 1
    fi
    cat >"$root/config/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="use-$option" value="1"/>
    <Option name="plugin-path-$option" value="$root/plugins"/>
  </Config>
</Ardour>
EOF
}

# render FORMAT NAME "index=value ..." : session with the generator and
# Vornak set to the given parameters, exported to $work/FORMAT/NAME.wav.
render() {
    local format=$1 name=$2 params=$3 root=$work/$1
    local dir=$root/$name pluginType=LXVST
    [ "$format" = vst3 ] && pluginType=VST3
    local setters=""
    for pair in $params; do
        setters+="ARDOUR.LuaAPI.set_processor_param(fx, ${pair%%=*}, ${pair#*=})"$'\n'
    done
    cat >"$root/$name.lua" <<EOF
AudioEngine:set_backend("None (Dummy)", "", "")
create_session("$dir", "$name", $rate)
local track = Session:new_audio_track(2, 2, nil, 1, "Tone",
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local gen = ARDOUR.LuaAPI.new_luaproc(Session, "SinGen")
assert(not gen:isnil(), "no SinGen")
track:add_processor_by_index(gen, 0, nil, true)
ARDOUR.LuaAPI.set_processor_param(gen, 0, 1000)
ARDOUR.LuaAPI.set_processor_param(gen, 1, -6)
local fx = ARDOUR.LuaAPI.new_plugin(Session, "Vornak", ARDOUR.PluginType.$pluginType, "")
assert(not fx:isnil(), "Ardour did not find the Vornak plug-in")
track:add_processor_by_index(fx, 1, nil, true)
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
local pl = fx:to_insert():plugin(0)
for i = 0, pl:parameter_count() - 1 do
  print("param " .. i .. " " .. pl:parameter_label(i) .. " = " .. tostring(ARDOUR.LuaAPI.get_processor_param(fx, i, true)))
end
Session:save_state("", false, false, false, false, false)
print("session ready")
EOF
    export HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_CACHE_HOME=$root/cache
    if ! timeout 120 ardour7-lua "$root/$name.lua" >"$root/$name.lua.log" 2>&1 ||
        ! grep -q "session ready" "$root/$name.lua.log"; then
        cat "$root/$name.lua.log"
        echo "FAIL: $format $name: the session script did not finish"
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
        timeout 40 ardour7-export -b float -o "$root/$name.wav" "$dir" "$name" \
            >"$root/$name.export.log" 2>&1 || status=$?
        [ "$status" -eq 124 ] || break
        echo "note: $format $name: ardour7-export hung (attempt $attempt); starting it again"
        rm -f "$root/$name.wav"
    done
    if [ "$status" -ne 0 ] || [ ! -s "$root/$name.wav" ]; then
        cat "$root/$name.export.log"
        echo "FAIL: $format $name: ardour7-export wrote no file (exit status $status)"
        return 1
    fi
}

# Parameter indices: 0 FiltType, 1 Cutoff, 2 Reso, 3 DistType, 4 Drive,
# 5 DistRout, 6 Mix, 7 Bypass. VST 2.4: menu entry k is stored as
# (k + 0.5) / 100; VST3 (plain): the entry k, which Ardour hands the
# plug-in as k / stepCount (46 filter types and 8 distortion types after
# "off"). Filter entry 1 is LP 30dB, distortion entry 5 Hard clip, entry 0
# of both off.
#        name      VST 2.4 values                   VST3 values
cases=(
    "bypassed  7=1                              7=1"
    "lowpass   0=0.015,1=0,2=0,3=0.005,6=1,7=0  0=1,1=0,2=0,3=0,6=1,7=0"
    "dry       0=0.015,1=0,2=0,3=0.005,6=0,7=0  0=1,1=0,2=0,3=0,6=0,7=0"
    "clipped   0=0.005,3=0.055,4=1,6=1,7=0      0=0,3=5,4=1,6=1,7=0"
)

# renderAll FORMAT : every case through one format, one after the other.
renderAll() {
    local format=$1 line name vst2 vst3
    prepareHome "$format"
    for line in "${cases[@]}"; do
        read -r name vst2 vst3 <<<"$line"
        if [ "$format" = vst3 ]; then
            render vst3 "$name" "${vst3//,/ }"
        else
            render vst2 "$name" "${vst2//,/ }"
        fi
    done
}

renderAll vst3 >"$work/vst3.log" 2>&1 &
vst3Job=$!
renderAll vst2 >"$work/vst2.log" 2>&1 &
vst2Job=$!
failed=0
wait "$vst3Job" || { cat "$work/vst3.log"; failed=1; }
wait "$vst2Job" || { cat "$work/vst2.log"; failed=1; }
[ "$failed" -eq 0 ] || exit 1
grep -h "^note:" "$work/vst3.log" "$work/vst2.log" || true

python3 - "$work" "$rate" "$seconds" "$vst3Bundle/Contents/Resources/moduleinfo.json" <<'EOF'
import glob, json, math, struct, sys
import xml.etree.ElementTree as ElementTree

work, rate, seconds, moduleinfo_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
failures = []
def check(condition, text):
    if not condition:
        failures.append(text)

# What Ardour's scanner learnt from the factory (its cache file) against
# what the bundle's moduleinfo.json says without loading the module.
caches = glob.glob(work + "/vst3/cache/ardour7/vst/*.v3i")
check(len(caches) == 1, "the scanner wrote one cache file: %s" % caches)
if caches:
    entry = ElementTree.parse(caches[0]).getroot().find("VST3Info")
    moduleinfo = json.load(open(moduleinfo_path))
    declared = moduleinfo["Classes"][0]
    expected = {
        "uid": declared["CID"],
        "name": declared["Name"],
        "vendor": declared["Vendor"],
        "category": "|".join(declared["Sub Categories"]),
        "version": declared["Version"],
        "sdk-version": declared["SDKVersion"],
        "url": moduleinfo["Factory Info"]["URL"],
        "email": moduleinfo["Factory Info"]["E-Mail"],
        "n_inputs": "2", "n_outputs": "2", "n_aux_inputs": "0", "n_aux_outputs": "0",
        "n_midi_inputs": "1", "n_midi_outputs": "0",
    }
    for key, value in expected.items():
        check(entry is not None and entry.get(key) == value,
              "scanner's %s: %r, expected %r" % (key, entry.get(key) if entry is not None else None, value))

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
            samples = body[:len(body) // 4 * 4]
        pos += 8 + size + (size & 1)
    code, channels, file_rate, _, _, bits = fmt
    assert code in (3, 0xFFFE) and bits == 32, "not 32-bit float"
    assert channels == 2 and file_rate == rate, (channels, file_rate)
    return samples

def measure(name):
    raw = read_float_wav("%s/vst3/%s.wav" % (work, name))
    reference = read_float_wav("%s/vst2/%s.wav" % (work, name))
    values = struct.unpack("<%df" % (len(raw) // 4), raw)
    left, right = values[0::2], values[1::2]
    assert len(left) >= rate * seconds - 1, "%s: %d frames" % (name, len(left))
    for channel in (left, right):
        assert all(math.isfinite(x) for x in channel), name + ": non-finite output"
    # The VST 2.4 build in the same session, block for block: the same bits.
    if raw != reference:
        other = struct.unpack("<%df" % (len(reference) // 4), reference)
        differing = sum(1 for a, b in zip(values, other) if a != b) + abs(len(values) - len(other))
        failures.append("%s: %d of %d samples differ from the VST 2.4 render" %
                        (name, differing, max(len(values), len(other))))
    # The second half: past the smoothing of cutoff and resonance.
    half = len(left) // 2
    rms = [math.sqrt(sum(x * x for x in c[half:]) / (len(c) - half)) for c in (left, right)]
    peak = max(abs(x) for c in (left, right) for x in c[half:])
    print("%-9s rms %.5f %.5f  peak %.5f  %s" %
          (name, rms[0], rms[1], peak, "= VST 2.4" if raw == reference else "differs"))
    return rms, peak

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
print("Ardour rendered Vornak's VST3 build as its VST 2.4 build, bit for bit: "
      "bypass, low-pass, mix and distortion as set; its scanner read the bundle as declared")
EOF
