#!/usr/bin/env bash
# Makes the Linux packages of a finished build tree with cpack and checks
# them as a user receives them:
# - the Debian package: its name, version and section, dependencies that
#   name the libraries the binaries link (libsndfile1, libx11-6), every file
#   under /usr where it belongs; unpacked into a scratch root, its render
#   tool loads its plug-in, given and as the tool's default;
# - the .tar.gz: the same files under one top folder, the prefix's folders
#   inside it, and the same load from there.
# Exits 77 (skipped) where the Debian packaging tools are missing.
#
#   check-linux-packages.sh CPACK BUILD_DIR SCRATCH VERSION ARCHIVE_NAME VENDOR_VERSION
set -euo pipefail
cpack=$1 buildDir=$2 scratch=$3 version=$4 archiveName=$5 vendorVersion=$6

for tool in dpkg-deb dpkg-shlibdeps file; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/setup installs it)"
        exit 77
    fi
done

rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" --config "$buildDir/CPackConfig.cmake" -G "DEB;TGZ" -B "$scratch/out" \
    >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack did not make the packages"
    exit 1
fi

fail=0
failed() {
    echo "FAIL: $*"
    fail=1
}

# The files every package holds, relative to its prefix.
expectedFiles=$(sort <<'LIST'
bin/vornak-render
lib/clap/vornak.clap
lib/lv2/vornak.lv2/manifest.ttl
lib/lv2/vornak.lv2/presets.ttl
lib/lv2/vornak.lv2/vornak.ttl
lib/lv2/vornak.lv2/vornak_dsp.so
lib/lv2/vornak.lv2/vornak_ui.so
lib/vst/vornak.so
lib/vst3/vornak.vst3/Contents/Resources/moduleinfo.json
lib/vst3/vornak.vst3/Contents/x86_64-linux/vornak.so
share/doc/vornak/CHANGELOG.md
share/doc/vornak/LICENSE
share/doc/vornak/README.md
share/doc/vornak/font_table.LICENSE
LIST
)
# The standalone JACK program, in builds that found libjack.
if [ -e "$buildDir/formats/jack/vornak-jack" ]; then
    expectedFiles=$(sort <<<"$expectedFiles"$'\n'"bin/vornak-jack")
fi

# The installed tool loads the installed plug-in: named, and as its default.
# checkLoad TOOL PLUGIN
checkLoad() {
    local tool=$1 plugin=$2 info
    if ! info=$("$tool" --plugin "$plugin" --info 2>&1); then
        echo "$info"
        failed "$tool could not load $plugin"
        return
    fi
    grep -q '^Effect name: *"Vornak"' <<<"$info" || failed "$plugin is not the Vornak effect: $info"
    grep -q "^Vendor version: *$vendorVersion\$" <<<"$info" ||
        failed "$plugin does not report vendor version $vendorVersion: $(grep '^Vendor version' <<<"$info")"
    local programs
    programs=$("$tool" --plugin "$plugin" --list-programs 2>&1 | wc -l)
    [ "$programs" -eq 100 ] || failed "$plugin lists $programs programs, not 100"
    if ! info=$("$tool" --info 2>&1); then
        echo "$info"
        failed "$tool found no default plug-in"
        return
    fi
    grep -q "^Plug-in: *$(realpath "$plugin") (entry" <<<"$info" ||
        failed "$tool's default plug-in is not $plugin: $(grep '^Plug-in' <<<"$info")"
}

# The Debian package.
debs=("$scratch"/out/vornak_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    ls -l "$scratch/out"
    echo "FAIL: cpack made no single vornak_*.deb"
    exit 1
fi
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vornak ] || failed "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || failed "package version is '$(field Version)', not $version"
[ "$(field Section)" = sound ] || failed "package section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || failed "the package has no maintainer"
depends=$(field Depends)
# The package names of Depends, one a line, without their version limits.
dependedOn=$(sed -E 's/ *\([^)]*\)//g; s/, */\n/g' <<<"$depends")
for library in libsndfile1 libx11-6 libc6 libstdc++6; do
    grep -qxF "$library" <<<"$dependedOn" || failed "Depends does not name $library: $depends"
done
[ "$(field Recommends)" = "zenity | kdialog" ] ||
    failed "Recommends is '$(field Recommends)', not a dialog program"

debFiles=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
[ "$debFiles" = "$(sed 's|^|usr/|' <<<"$expectedFiles")" ] ||
    failed "the .deb holds other files than expected:"$'\n'"$debFiles"

root=$scratch/deb-root
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/vornak-render" ] && checkLoad "$root/usr/bin/vornak-render" "$root/usr/lib/vst/vornak.so"

# The .tar.gz.
archive=$scratch/out/$archiveName.tar.gz
if [ ! -f "$archive" ]; then
    failed "cpack made no $archiveName.tar.gz"
else
    archiveFiles=$(tar tzf "$archive" | grep -v '/$' | sort)
    [ "$archiveFiles" = "$(sed "s|^|$archiveName/|" <<<"$expectedFiles")" ] ||
        failed "the .tar.gz holds other files than expected:"$'\n'"$archiveFiles"
    mkdir -p "$scratch/unpacked"
    tar xzf "$archive" -C "$scratch/unpacked"
    unpacked=$scratch/unpacked/$archiveName
    [ -x "$unpacked/bin/vornak-render" ] && checkLoad "$unpacked/bin/vornak-render" "$unpacked/lib/vst/vornak.so"
fi

[ "$fail" -eq 0 ] || exit 1
echo "packaged and loaded: $(basename "$deb") (Depends: $depends), $archiveName.tar.gz"
