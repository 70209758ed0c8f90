// The editor's own window inside the host's parent window: what the LV2
// editor hands the host as its widget (an X11 window id, an HWND).
#pragma once

// The child the editor made last in parent (the topmost one), or null.
void* editorWindowIn(void* parent);
