#include <windows.h>

#include "formats/lv2/lv2_ui_window.h"

void* editorWindowIn(void* parent) {
    // GW_CHILD: the child at the top of the Z order, the one made last.
    return GetWindow(static_cast<HWND>(parent), GW_CHILD);
}
