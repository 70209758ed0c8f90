// Where the instance creates its editor (after the program bank, the
// current program and the channel counts are in place, before resume). The
// editor registers itself with the instance, which then reports an editor
// to the host and deletes it with itself.
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"

void MxAudio::createEditor() {
    new AEffGUIEditor(this);
}
