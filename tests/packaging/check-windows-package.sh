#!/usr/bin/env bash
# Makes the Windows .zip of a finished build tree with cpack and checks it
# as a user receives it: one top folder holding the read-me, the DLL in the
# VST 2 folder, the render tool and the documentation; unpacked, its tool
# (run by EMULATOR, wine-run) loads its DLL, given and as its default.
#
#   check-windows-package.sh CPACK CMAKE BUILD_DIR SCRATCH NAME PLUGIN TOOL DOC
#                            VENDOR_VERSION EMULATOR
#
# NAME is the archive's name without .zip (also its top folder); PLUGIN,
# TOOL and DOC are paths inside that folder.
set -euo pipefail
cpack=$1 cmake=$2 buildDir=$3 scratch=$4 name=$5 plugin=$6 tool=$7 doc=$8
vendorVersion=$9 emulator=${10}

rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" --config "$buildDir/CPackConfig.cmake" -G ZIP -B "$scratch/out" \
    >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack did not make the .zip"
    exit 1
fi
archive=$scratch/out/$name.zip
if [ ! -f "$archive" ]; then
    ls -l "$scratch/out"
    echo "FAIL: cpack made no $name.zip"
    exit 1
fi

fail=0
failed() {
    echo "FAIL: $*"
    fail=1
}

expected=$(sort <<LIST
$name/README.txt
$name/$plugin
$name/VST3/vornak.vst3/Contents/Resources/moduleinfo.json
$name/VST3/vornak.vst3/Contents/x86_64-win/vornak.vst3
$name/CLAP/vornak.clap
$name/LV2/vornak.lv2/manifest.ttl
$name/LV2/vornak.lv2/presets.ttl
$name/LV2/vornak.lv2/vornak.ttl
$name/LV2/vornak.lv2/vornak_dsp.dll
$name/LV2/vornak.lv2/vornak_ui.dll
$name/$tool
$name/$doc/CHANGELOG.md
$name/$doc/LICENSE
$name/$doc/README.md
$name/$doc/font_table.LICENSE
LIST
)
files=$(cd "$scratch" && "$cmake" -E tar tf "$archive" | grep -v '/$' | sort)
[ "$files" = "$expected" ] || failed "the .zip holds other files than expected:"$'\n'"$files"

mkdir -p "$scratch/unpacked"
(cd "$scratch/unpacked" && "$cmake" -E tar xf "$archive")
top=$scratch/unpacked/$name
grep -q "$(basename "$plugin")" "$top/README.txt" || failed "README.txt does not name the plug-in"
grep -q $'\r$' "$top/README.txt" || failed "README.txt does not have Windows line ends"

# From inside the folder, so that only relative paths reach wine; the
# tool's lines end in CR LF there.
cd "$top"
if ! info=$("$emulator" "$tool" --plugin "$plugin" --info 2>&1 | tr -d '\r'); then
    echo "$info"
    failed "the packaged tool could not load the packaged plug-in"
else
    grep -q '^Effect name: *"Vornak"' <<<"$info" || failed "the packaged plug-in is not the Vornak effect: $info"
    grep -q "^Vendor version: *$vendorVersion\$" <<<"$info" ||
        failed "the packaged plug-in does not report vendor version $vendorVersion"
fi
if ! info=$("$emulator" "$tool" --info 2>&1 | tr -d '\r'); then
    echo "$info"
    failed "the packaged tool found no default plug-in"
elif ! tr '\\' / <<<"$info" | grep -q "^Plug-in: .*$name/$plugin (entry"; then
    echo "$info"
    failed "the packaged tool's default plug-in is not its $plugin"
fi

[ "$fail" -eq 0 ] || exit 1
echo "packaged and loaded: $name.zip"
