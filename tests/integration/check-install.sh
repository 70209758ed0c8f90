#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks what a user gets
# there: the plug-in in the VST 2 folder, the render tool and the README;
# then the installed tool loads the installed plug-in through the host
# library, given and as its default, and must see the Vornak effect (a
# copy that lost its exports or a dependency would fail here).
#
#   check-install.sh CMAKE BUILD_DIR PREFIX PLUGIN TOOL DOC [EMULATOR]
#
# PLUGIN, TOOL and DOC are paths relative to PREFIX; EMULATOR (wine-run for
# the Windows tree) runs the tool, from inside PREFIX so that only relative
# paths reach it.
set -euo pipefail
cmake=$1 buildDir=$2 prefix=$3 plugin=$4 tool=$5 doc=$6 emulator=${7:-}

rm -rf "$prefix"
"$cmake" --install "$buildDir" --prefix "$prefix" >"$buildDir/install-check.log" 2>&1 || {
    cat "$buildDir/install-check.log"
    echo "FAIL: cmake --install did not finish"
    exit 1
}
fail=0
for file in "$plugin" "$tool" "$doc"; do
    if [ ! -s "$prefix/$file" ]; then
        echo "FAIL: the install has no $file (it has: $(cd "$prefix" && find . -type f | sort | tr '\n' ' '))"
        fail=1
    fi
done
[ "$fail" -eq 0 ] || exit 1

cd "$prefix"
run=("./$tool")
[ -z "$emulator" ] || run=("$emulator" "$tool")
if ! info=$("${run[@]}" --info --plugin "$plugin" 2>&1); then
    echo "$info"
    echo "FAIL: the installed tool could not load the installed plug-in"
    exit 1
fi
if ! grep -q '^Effect name: *"Vornak"' <<<"$info"; then
    echo "$info"
    echo "FAIL: the installed plug-in does not report the Vornak effect"
    exit 1
fi
# Without --plugin the installed tool takes the installed plug-in, not the
# build tree's.
if ! info=$("${run[@]}" --info 2>&1); then
    echo "$info"
    echo "FAIL: the installed tool found no default plug-in"
    exit 1
fi
expected="$(basename "$prefix")/$plugin (entry"
if ! tr '\\' / <<<"$info" | grep -q "^Plug-in: .*$expected"; then
    echo "$info"
    echo "FAIL: the installed tool's default plug-in is not the installed $plugin"
    exit 1
fi
echo "installed and loaded: $plugin (also as the tool's default), $tool, $doc"
