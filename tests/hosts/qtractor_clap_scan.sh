#!/bin/bash
# Qtractor's plug-in scanner reads the CLAP build as Qtractor does when it
# looks for plug-ins: one "CLAP:PATH" line on stdin, one line per plug-in
# out, "CLAP|name|audio ins:outs|MIDI ins:outs|controls in:out|flags|path|...".
# Exit 77 (skipped) where Qtractor is not installed.
set -u
plugin=$1
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
[ -x "$scanner" ] || { echo "no $scanner: skipped"; exit 77; }
case "$plugin" in
  *:*) echo "the scanner cannot read a path with ':' ($plugin)"; exit 1 ;;
esac
output=$(printf 'CLAP:%s\n' "$plugin" | timeout 60 "$scanner" 2>&1)
echo "$output"
line=$(printf '%s\n' "$output" | grep '^CLAP|' | head -1)
[ -n "$line" ] || { echo "the scanner listed no CLAP plug-in"; exit 1; }
IFS='|' read -r type name audio midi controls flags path _ <<<"$line"
fail=0
check() { [ "$2" = "$3" ] || { echo "$1: '$2', expected '$3'"; fail=1; }; }
check name "$name" "Vornak"
check audio "$audio" "2:2"
check midi "$midi" "1:0"
check controls "$controls" "12:0"
check path "$path" "$plugin"
case ",$flags," in *,GUI,*) ;; *) echo "flags '$flags' lack GUI"; fail=1 ;; esac
exit $fail
