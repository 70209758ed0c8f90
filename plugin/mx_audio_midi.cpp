// MIDI control of the instance. Until the MIDI queue exists no message is
// pending, so a control tick has nothing to apply.
#include "plugin/mx_audio.h"

void MxAudio::dispatchMidi(int /*position*/) {}
