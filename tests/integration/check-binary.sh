#!/usr/bin/env bash
# Checks a built plug-in binary the way a host's loader sees it:
#   check-binary.sh <vornak.dll> <objdump>  the DLL exports VSTPluginMain and
#       main and imports only from Windows system DLLs (no compiler runtime);
#   check-binary.sh <vornak.so> <nm>        the shared object exports both names.
set -euo pipefail
binary=$1
tool=$2
fail=0

case "$binary" in
*.dll)
    dump=$("$tool" -p "$binary")
    # The export name table: lines like "[   0] VSTPluginMain".
    exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
        sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p')
    for name in VSTPluginMain main; do
        if ! grep -qx "$name" <<<"$exports"; then
            echo "FAIL: $binary does not export $name (exports: $(echo $exports))"
            fail=1
        fi
    done
    # Libraries every Windows installation has; anything else (the mingw
    # runtime libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) would
    # have to be shipped with the plug-in.
    allowed='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|comdlg32|ole32|oleaut32|comctl32|shlwapi|msimg32|uxtheme|winmm|version|imm32|dwmapi|ucrtbase|ntdll|bcrypt|api-ms-win-.*)\.dll$'
    imports=$(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$dump")
    if [ -z "$imports" ]; then
        echo "FAIL: no import table found in $binary"
        fail=1
    fi
    for dll in $imports; do
        if ! tr 'A-Z' 'a-z' <<<"$dll" | grep -Eq "$allowed"; then
            echo "FAIL: $binary imports $dll, which is not a Windows system DLL"
            fail=1
        fi
    done
    echo "exports: $(echo $exports)"
    echo "imports: $(echo $imports)"
    ;;
*)
    exports=$("$tool" -D --defined-only "$binary" | awk '{print $NF}')
    for name in VSTPluginMain main; do
        if ! grep -qx "$name" <<<"$exports"; then
            echo "FAIL: $binary does not export $name"
            fail=1
        fi
    done
    echo "exports: $(echo $exports)"
    ;;
esac

if [ "$fail" -ne 0 ]; then exit 1; fi
echo "PASS: $binary"
