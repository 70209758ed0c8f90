#!/usr/bin/env bash
# Renders audio through the Linux VST3 bundle inside Ardour, headless (see
# ardour_session.sh), and the same settings through the VST 2.4 build in the
# same way: a session per case, its master bus exported to a 32-bit float
# WAV file. The VST3 renders must sound as set and equal the VST 2.4
# renders bit for bit. Ardour's VST3 scanner must describe the bundle as
# its Contents/Resources/moduleinfo.json does. Exits 77 (skipped)
# where Ardour or python3 is not installed.
#
#   tests/hosts/ardour_vst3_render.sh path/to/vornak.vst3 path/to/vornak.so
#
# Ardour hands a VST3 plug-in's parameters to its users, its Lua API and
# its session file in the plug-in's plain units (it converts with the
# controller's plainParamToNormalized and normalizedParamToPlain), where a
# VST 2.4 plug-in's are the stored 0..1 floats: a type is its list entry
# (0 is "off"), a switch 0 or 1, the other parameters their 0..1 value.
# The VST 2.4 build renders ardourStoredCases, the VST3 build vst3Cases
# below, the same settings in plain units.
#
# Ardour's VST3 host shows parameters at their declared defaults after
# loading, and deadlocks when a plug-in restarts its component while a
# state loads: the session sets every parameter it checks itself.
set -euo pipefail
source "$(dirname "$0")/ardour_session.sh"

vst3Bundle=$(realpath "$1")
vst2Plugin=$(realpath "$2")
ardour_require ardour-vst3-scanner ardour-vst-scanner
ardour_work vornak-ardour-vst3

# Each format renders in a home of its own, so that the two run side by
# side.
# prepareHome FORMAT : $run/FORMAT/{home,config,cache,plugins}, plug-in
# scanned, configuration naming the plug-in folder.
prepareHome() {
    local format=$1 root=$run/$1
    ardour_home "$root"
    if [ "$format" = vst3 ]; then
        # The VST3 scanner exits 0 even for a module it cannot load: its
        # report says.
        ardour_install_scanned "$vst3Bundle" "$root/plugins" vornak.vst3 ardour-vst3-scanner vst3 \
            "Found Plugin: Vornak"
    else
        ardour_install_scanned "$vst2Plugin" "$root/plugins" vornak.so ardour-vst-scanner lxvst
    fi
}

# The parameters as Ardour reads them back, for the log.
report='local pl = fx:to_insert():plugin(0)
for i = 0, pl:parameter_count() - 1 do
  print("param " .. i .. " " .. pl:parameter_label(i) .. " = " .. tostring(ARDOUR.LuaAPI.get_processor_param(fx, i, true)))
end'

# VST3 (plain) values of the cases of ardourStoredCases: the entry k of a
# menu, which Ardour hands the plug-in as k / stepCount (46 filter types and
# 8 distortion types after "off"). Filter entry 1 is LP 30dB, distortion
# entry 5 Hard clip, entry 0 of both off.
vst3Cases=(
    "bypassed 7=1"
    "lowpass 0=1 1=0 2=0 3=0 6=1 7=0"
    "dry 0=1 1=0 2=0 3=0 6=0 7=0"
    "clipped 0=0 3=5 4=1 6=1 7=0"
)

# renderAll FORMAT : every case through one format, one after the other,
# exported to $run/FORMAT/NAME.wav.
renderAll() {
    local format=$1 line name params type=LXVST
    local -a cases=("${ardourStoredCases[@]}")
    if [ "$format" = vst3 ]; then
        type=VST3 cases=("${vst3Cases[@]}")
    fi
    prepareHome "$format"
    for line in "${cases[@]}"; do
        read -r name params <<<"$line"
        ardour_render "$run/$format" "$name" "$format $name" "$type" Vornak \
            "$(ardour_setters "$params")" "$report"
    done
}

# renderBoth : every case through both builds, side by side, into $run.
renderBoth() {
    renderAll vst3 >"$run/vst3.log" 2>&1 &
    local vst3Job=$! vst2Job failed=0
    renderAll vst2 >"$run/vst2.log" 2>&1 &
    vst2Job=$!
    wait "$vst3Job" || { cat "$run/vst3.log"; failed=1; }
    wait "$vst2Job" || { cat "$run/vst2.log"; failed=1; }
    [ "$failed" -eq 0 ] || return 1
    grep -h "^note:" "$run/vst3.log" "$run/vst2.log" || true
}

checkScript=$(
    cat <<'EOF'
import glob, json, sys
import xml.etree.ElementTree as ElementTree
from ardour_renders import Checks, floats, measure, read_float_wav

work, rate, seconds, moduleinfo_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
check = Checks()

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

def measure_case(name):
    raw = read_float_wav("%s/vst3/%s.wav" % (work, name), rate)
    reference = read_float_wav("%s/vst2/%s.wav" % (work, name), rate)
    # The VST 2.4 build in the same session, block for block: the same bits.
    if raw != reference:
        values, other = floats(raw), floats(reference)
        differing = sum(1 for a, b in zip(values, other) if a != b) + abs(len(values) - len(other))
        check.failures.append("%s: %d of %d samples differ from the VST 2.4 render" %
                              (name, differing, max(len(values), len(other))))
    return measure(name, raw, rate, seconds, "= VST 2.4" if raw == reference else "differs")

check.stored_cases(measure_case)
check.finish("Ardour rendered Vornak's VST3 build as its VST 2.4 build, bit for bit: "
             "bypass, low-pass, mix and distortion as set; its scanner read the bundle as declared")
EOF
)

# Ardour's export now and then starts the session's tone at another point
# (seen under load: every sample of one case shifted while its level stayed
# the same), which no plug-in can match. Such a pair of renders is made
# again in fresh sessions, at most twice; any other failure fails at once.
for attempt in 1 2 3; do
    run=$work/attempt-$attempt
    mkdir -p "$run"
    renderBoth || exit 1
    status=0
    ardour_check "$run" "$rate" "$seconds" "$vst3Bundle/Contents/Resources/moduleinfo.json" \
        <<<"$checkScript" >"$run/check.log" 2>&1 || status=$?
    cat "$run/check.log"
    [ "$status" -eq 0 ] && exit 0
    grep "^FAIL:" "$run/check.log" | grep -qv "samples differ from the VST 2.4 render" && exit 1
    [ "$attempt" -lt 3 ] && echo "note: a render differs from the VST 2.4 one; both rendered again"
done
exit 1
