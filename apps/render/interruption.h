// Ctrl-C and termination requests while files are rendered. The handler
// only records which request came; the render loop asks between blocks,
// removes its unfinished output and ends with the status a shell gives a
// program stopped by that signal (130 for SIGINT, 143 for SIGTERM; 130 for
// Ctrl-C or Ctrl-Break in a Windows console). A second request ends the
// program at once, as it would have without the handler.
#pragma once

// Installs the handler; calling it again does nothing.
void watchForInterruption();
// 0 while no request has come; the signal's number (SIGINT, SIGTERM) after.
int interruptionSignal();
// The exit status for the request that came: 128 + the signal's number.
int interruptedExitStatus();
// "SIGINT", "SIGTERM".
const char* interruptionName();
