#!/usr/bin/env bash
# Checks every #include "..." of the product's sources under ROOT against the
# table of allowed directions (include_directions.txt beside this script,
# or TABLE). Prints each include that goes the wrong way and exits 1 when
# there is one.
#
#   check_include_directions.sh ROOT [TABLE]
set -euo pipefail
root=$1
table=${2:-$(dirname "$0")/include_directions.txt}
productFolders=(dsp engine common resources gui editor formats host apps)

declare -A allowed=()
while read -r folder rest; do
    [ -z "$folder" ] || [ "${folder:0:1}" = "#" ] && continue
    allowed[$folder]="$folder${rest:+ $rest}"
done <"$table"

# The row of a folder: the longest table folder that is it or contains it.
rowOf() {
    local dir=$1
    while :; do
        if [ -n "${allowed[$dir]+x}" ]; then
            echo "$dir"
            return
        fi
        [ "$dir" = "${dir%/*}" ] && return
        dir=${dir%/*}
    done
}

inTree() {  # inTree FOLDER TREE
    [ "$1" = "$2" ] || [ "${1#"$2"/}" != "$1" ]
}

status=0
cd "$root"
while IFS= read -r file; do
    dir=$(dirname "$file")
    row=$(rowOf "$dir")
    if [ -z "$row" ]; then
        echo "$file: folder '$dir' has no row in the table of include directions"
        status=1
        continue
    fi
    while IFS= read -r included; do
        # A bare name is a header beside the file.
        [ "${included#*/}" = "$included" ] && continue
        target=$(dirname "$included")
        ok=0
        for tree in ${allowed[$row]}; do
            if inTree "$target" "$tree"; then
                ok=1
                break
            fi
        done
        if [ $ok = 0 ]; then
            echo "$file: includes \"$included\", but $row may include only: ${allowed[$row]}"
            status=1
        fi
    done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done < <(for folder in "${productFolders[@]}"; do
    [ -d "$folder" ] && find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \)
done | sort)
exit $status
