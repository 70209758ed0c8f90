#!/usr/bin/env bash
# One case of vornak-jack's live tests on a JACK server of its own: jackd's
# dummy backend at 48000 Hz and 256 frames, under a server name no other
# test uses, ended with the case whatever happens (and by `timeout` should
# this script itself be killed). Exit 77 (skipped) where jackd is missing
# (or Xvfb, for the window case).
#
#   run_jack_test.sh CASE VORNAK_JACK PROBE PLUGIN ARTEFACT_DIR
#
# Cases: signal, midi-state, buffer-size, damaged-state, no-server, window.
set -uo pipefail
testCase=$1 program=$2 probe=$3 plugin=$4
work=$5/$testCase
here=$(dirname "$0")

command -v jackd > /dev/null 2>&1 || { echo "skipped: jackd missing"; exit 77; }
command -v jack_lsp > /dev/null 2>&1 || { echo "skipped: jack_lsp missing"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
export JACK_DEFAULT_SERVER="vornak-test-$testCase-$$"
export JACK_NO_START_SERVER=1
# The program's default state goes here, never into the user's folder.
export XDG_CONFIG_HOME="$work/config"
# libjack names a client's socket by the client's name, not the server's:
# two clients of one name on two servers at once trip over each other. The
# cases run one at a time (ctest RESOURCE_LOCK: jack_lsp's client is always
# "lsp"), and the program's name is this run's own.
client=vornak_test_$$
state=$work/test.state

jackdPid= programPid= xvfbStarted=
cleanup() {
    [ -n "$programPid" ] && kill -KILL "$programPid" 2> /dev/null
    if [ -n "$jackdPid" ]; then
        kill -TERM "$jackdPid" 2> /dev/null
        wait "$jackdPid" 2> /dev/null
    fi
    [ -n "$xvfbStarted" ] && stopPrivateXvfb
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail=0
check() {  # check CONDITION-STATUS TEXT
    if [ "$1" -eq 0 ]; then echo "ok: $2"; else echo "FAILED: $2"; fail=1; fi
}

startServer() {
    timeout 120 jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 \
        > "$work/jackd.log" 2>&1 &
    jackdPid=$!
    for _ in $(seq 100); do
        jack_lsp > /dev/null 2>&1 && return 0
        sleep 0.05
    done
    cat "$work/jackd.log"
    echo "FAILED: the JACK server did not start"
    exit 1
}

# startProgram ARGS...: vornak-jack in the background; waits for its ports.
startProgram() {
    "$program" --client-name "$client" "$@" > "$work/program.out" 2> "$work/program.err" &
    programPid=$!
    for _ in $(seq 200); do
        jack_lsp 2> /dev/null | grep -qx "$client:midi_in" && return 0
        kill -0 "$programPid" 2> /dev/null || break
        sleep 0.05
    done
    cat "$work/program.err"
    echo "FAILED: vornak-jack did not register its ports"
    exit 1
}

# stopProgram SIGNAL: the program must end cleanly (status 0) within 10 s.
stopProgram() {
    kill "-$1" "$programPid"
    waitProgram "SIG$1"
}

waitProgram() {
    local status=
    for _ in $(seq 200); do
        if ! kill -0 "$programPid" 2> /dev/null; then
            wait "$programPid"
            status=$?
            break
        fi
        sleep 0.05
    done
    programPid=
    [ -n "$status" ]
    check $? "vornak-jack ended after $1"
    [ "${status:-1}" -eq 0 ]
    check $? "with status 0 (it was ${status:-still running})"
    ! jack_lsp 2> /dev/null | grep -q "^$client:"
    check $? "its ports are gone from the server"
}

case $testCase in
signal)
    startServer
    startProgram --no-gui --state "$state" --program "LP Moog"
    ports=$(jack_lsp 2> /dev/null | grep "^$client:" | sort | tr '\n' ' ')
    [ "$ports" = "$client:in_left $client:in_right $client:midi_in $client:out_left $client:out_right " ]
    check $? "vornak-jack registered two audio inputs, two outputs and a MIDI input ($ports)"
    jack_lsp -t "$client:midi_in" 2> /dev/null | grep -q "midi"
    check $? "its MIDI input carries MIDI"
    # An xrun during the recording (a loaded machine) makes it no evidence:
    # the probe says so with status 3 and records again, at most six times.
    for attempt in 1 2 3 4 5 6; do
        "$probe" through "$client" 3 "$plugin"
        status=$?
        [ $status -eq 3 ] || break
        echo "attempt $attempt: an xrun spoiled the recording"
    done
    check $status "the signal through vornak-jack equals the VST 2.4 render"
    stopProgram INT
    ;;
midi-state)
    startServer
    # MIDI sent in a period the server skipped (an xrun) never reaches the
    # program: the probe says so with status 3, and the program starts
    # afresh from program 3 for another try, at most six times.
    for attempt in 1 2 3 4 5 6; do
        rm -f "$state"
        startProgram --no-gui --state "$state" --program 3
        "$probe" midi "$client"
        status=$?
        [ $status -eq 3 ] || break
        echo "attempt $attempt: an xrun may have lost the MIDI"
        kill -KILL "$programPid" 2> /dev/null
        wait "$programPid" 2> /dev/null
        programPid=
    done
    check $status "the probe sent a program change and controller 74"
    stopProgram TERM
    "$probe" state "$state" 7 100
    check $? "the saved state holds program 7 with Cutoff moved by controller 74"
    cp "$state" "$work/first.state"
    startProgram --no-gui --state "$state"
    stopProgram TERM
    "$probe" state "$state" 7 100
    check $? "a second run starts from the saved state and saves it again"
    cmp -s "$state" "$work/first.state"
    check $? "the two saved states are the same bytes"
    ;;
buffer-size)
    startServer
    startProgram --no-gui --state "$state"
    "$probe" buffer-size "$client"
    check $? "vornak-jack went on sounding through a buffer-size change"
    kill -0 "$programPid" 2> /dev/null
    check $? "vornak-jack still runs"
    stopProgram TERM
    ;;
damaged-state)
    # The default state file (in XDG_CONFIG_HOME), damaged.
    mkdir -p "$XDG_CONFIG_HOME/vornak"
    defaultState=$XDG_CONFIG_HOME/vornak/vornak-jack.state
    head -c 7628 /dev/zero | tr '\0' 'x' > "$defaultState"
    startServer
    startProgram --no-gui
    grep -q "kept as $defaultState.damaged" "$work/program.err"
    check $? "the damaged state was reported: $(cat "$work/program.err")"
    [ -s "$defaultState.damaged" ]
    check $? "and set aside as vornak-jack.state.damaged"
    stopProgram TERM
    "$probe" state "$defaultState" 0 -1
    check $? "a fresh state of the factory bank was saved in its place"
    ;;
no-server)
    "$program" --no-gui > "$work/program.out" 2> "$work/program.err"
    status=$?
    [ $status -eq 3 ]
    check $? "without a JACK server vornak-jack ends with status 3 (it was $status)"
    grep -q "no JACK server is running" "$work/program.err"
    check $? "and says so: $(cat "$work/program.err")"
    [ ! -e "$XDG_CONFIG_HOME/vornak/vornak-jack.state" ]
    check $? "it saved nothing"
    ;;
window)
    command -v Xvfb > /dev/null 2>&1 || { echo "skipped: Xvfb missing"; exit 77; }
    source "$here/../../support/private_xvfb.sh"
    startPrivateXvfb
    xvfbStarted=1
    startServer
    startProgram --state "$state"
    "$probe" window "$work"
    check $? "the window shows the VST 2.4 editor's face"
    waitProgram "WM_DELETE_WINDOW"
    [ -s "$state" ]
    check $? "the state was saved when the window closed"
    ;;
*)
    echo "unknown case $testCase"
    exit 2
    ;;
esac
exit $fail
