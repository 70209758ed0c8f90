// The knob mouse mode shared by every knob of the process (hosts set it
// through the editor; it is a user preference, not a per-window one).
#pragma once

#include "gui/toolkit_types.h"

CKnobMode getGlobalKnobMode();
// Answers false, changing nothing, for a value that is not a CKnobMode.
bool setGlobalKnobMode(long mode);
