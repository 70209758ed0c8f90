// Where the instance creates its editor (after the program bank, the
// current program and the channel counts are in place, before resume).
// There is no editor yet, so the effect reports none to the host.
#include "plugin/mx_audio.h"

void MxAudio::createEditor() {}
