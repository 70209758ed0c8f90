# Sourced by the window tests' driving scripts: an Xvfb server on a display
# of its own, numbered by the server, so that tests running side by side do
# not share a screen.
#   startPrivateXvfb   starts it and exports DISPLAY
#   stopPrivateXvfb    ends it

startPrivateXvfb() {
  local displayFile
  displayFile=$(mktemp)
  # VORNAK_XVFB_SCREEN: a larger screen for a test whose windows need it.
  Xvfb -displayfd 3 -screen 0 "${VORNAK_XVFB_SCREEN:-1024x600x24}" -nolisten tcp 3> "$displayFile" 2> /dev/null &
  privateXvfb=$!
  for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$displayFile")"
  rm -f "$displayFile"
}

stopPrivateXvfb() {
  kill "$privateXvfb" 2> /dev/null
  wait "$privateXvfb" 2> /dev/null
}
