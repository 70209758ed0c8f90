// Opening a web page in the user's browser.
#pragma once

// Asks the desktop to show address in the user's browser and returns at
// once; a failure is ignored. Windows: the shell's "open" verb
// (ShellExecuteExA, window shown normally). Elsewhere: xdg-open, started
// directly with the address as its one argument (no shell sees it).
void openWebPage(const char* address);
