# Shell functions the Ardour render scripts share (sourced, not run): the
# tools' check, the run's own homes, the plug-in scan, and a render, in
# which a Lua session script (ardour7-lua, with Ardour's dummy audio
# backend) builds a session whose stereo track runs a 1 kHz sine generator
# into Vornak and ardour7-export renders the master bus to a 32-bit float
# WAV file. ardour_renders.py, beside this file, reads and checks those.

ardourSessionDir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

rate=44100
seconds=2
# Ardour 7 positions in its session file are in superclock units
# (282240000 per second).
sessionEnd=$((282240000 * seconds))

# Ardour 7.3's AVX-512 mixing routines run past the ends of their buffers
# on processors that have AVX-512: now and then a render carries garbage
# every 2048th frame in one channel, or Ardour aborts, with or without a
# plug-in. This mask of processor features (flush-to-zero, denormals-are-
# zero, SSE, SSE2, AVX, FMA) leaves AVX-512 out, so every Ardour process
# here mixes with its AVX routines.
export ARDOUR_FPU_FLAGS=95

# The cases every format renders and ardour_renders.py checks, as
# "name index=value ...". Parameter indices: 0 FiltType, 1 Cutoff, 2 Reso,
# 3 DistType, 4 Drive, 5 DistRout, 6 Mix, 7 Bypass; values as stored
# (0..1): menu entry k is stored as (k + 0.5) / 100.
ardourStoredCases=(
    "bypassed 7=1"
    "lowpass 0=0.015 1=0 2=0 3=0.005 6=1 7=0"
    "dry 0=0.015 1=0 2=0 3=0.005 6=0 7=0"
    "clipped 0=0.005 3=0.055 4=1 6=1 7=0"
)

# ardour_require TOOL... : exits 77 (skipped) unless Ardour's session and
# export tools, python3 and the given programs of /usr/lib/ardour7 are
# installed.
ardour_require() {
    local tool
    for tool in ardour7-lua ardour7-export python3; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (Debian packages ardour and python3)"
            exit 77
        fi
    done
    for tool in "$@"; do
        [ -x "/usr/lib/ardour7/$tool" ] || { echo "SKIP: /usr/lib/ardour7/$tool is missing"; exit 77; }
    done
}

# ardour_work NAME : $work, a folder of the run's own, removed on exit.
ardour_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    trap 'rm -rf "$work"' EXIT
}

# ardour_home ROOT : Ardour keeps its configuration and plug-in cache per
# user: a home of the run's own in ROOT leaves the real one alone.
ardour_home() {
    export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_CACHE_HOME=$1/cache
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7" "$XDG_CACHE_HOME"
}

# ardour_install_scanned SOURCE FOLDER NAME SCANNER OPTION [REPORT] : copies
# the plug-in SOURCE to FOLDER/NAME, has Ardour's SCANNER write its cache
# entry (the session tool only reads the cache) and names FOLDER in the
# configuration under OPTION (lxvst, vst3). A scanner that exits 0 even for
# a module it cannot load is checked by the REPORT its log must hold.
ardour_install_scanned() {
    local source=$1 folder=$2 installed=$2/$3 scanner=$4 option=$5 report=${6:-}
    mkdir -p "$folder"
    cp -r "$source" "$installed"
    # Ardour takes a cache entry as current only when it is newer than the
    # plug-in file, to the second.
    find "$installed" -exec touch -d "1 minute ago" {} +
    local status=0 log=${folder%/*}/scan.log
    LD_LIBRARY_PATH=/usr/lib/ardour7 "/usr/lib/ardour7/$scanner" -f "$installed" \
        >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || { [ -n "$report" ] && ! grep -q "$report" "$log"; }; then
        cat "$log"
        echo "FAIL: Ardour's $scanner did not load the plug-in (exit status $status)"
        return 1
    fi
    cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="use-$option" value="1"/>
    <Option name="plugin-path-$option" value="$folder"/>
  </Config>
</Ardour>
EOF
}

# ardour_setters "index=value ..." : Lua lines that set the parameters of fx.
ardour_setters() {
    local pair
    for pair in $1; do
        echo "ARDOUR.LuaAPI.set_processor_param(fx, ${pair%%=*}, ${pair#*=})"
    done
}

# ardour_render ROOT NAME LABEL TYPE PLUGIN SETUP [REPORT] : the session
# ROOT/NAME with the generator and the plug-in PLUGIN of Ardour's type TYPE
# (LXVST, VST3, LV2) as fx, exported to ROOT/NAME.wav. SETUP is Lua run
# once fx is on the track (its checks and parameters), REPORT Lua run once
# the latency has settled. LABEL names the render in messages.
ardour_render() {
    local root=$1 name=$2 label=$3 type=$4 plugin=$5 setup=$6 report=${7:-}
    local dir=$root/$name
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
local fx = ARDOUR.LuaAPI.new_plugin(Session, "$plugin", ARDOUR.PluginType.$type, "")
assert(not fx:isnil(), "Ardour did not find the Vornak plug-in")
track:add_processor_by_index(fx, 1, nil, true)
$setup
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
$report
Session:save_state("", false, false, false, false, false)
print("session ready")
EOF
    if ! timeout 120 ardour7-lua "$root/$name.lua" >"$root/$name.lua.log" 2>&1 ||
        ! grep -q "session ready" "$root/$name.lua.log"; then
        cat "$root/$name.lua.log"
        echo "FAIL: $label: the session script did not finish"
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
        echo "note: $label: ardour7-export hung (attempt $attempt); starting it again"
        rm -f "$root/$name.wav"
    done
    if [ "$status" -ne 0 ] || [ ! -s "$root/$name.wav" ]; then
        cat "$root/$name.export.log"
        echo "FAIL: $label: ardour7-export wrote no file (exit status $status)"
        return 1
    fi
}

# ardour_check ARG... : python3 on the script given on standard input, with
# ardour_renders.py importable and no byte code left in the source tree.
ardour_check() {
    PYTHONPATH=$ardourSessionDir${PYTHONPATH:+:$PYTHONPATH} python3 -B - "$@"
}
