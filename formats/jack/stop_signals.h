// SIGINT and SIGTERM ask the program to end: the handler only raises a flag,
// and the main loop, which waits at most a few tens of milliseconds at a
// time, sees it and ends in order (audio stopped, ports unregistered, client
// closed, state saved).
#pragma once

void installStopSignals();
bool stopRequested();
