// Where the instance creates its editor (after the program bank, the
// current program and the channel counts are in place, before resume). The
// editor registers itself with the instance, which then reports an editor
// to the host; the instance's base deletes it.
#include "editor/mx_editor.h"
#include "plugin/mx_audio.h"

void MxAudio::createEditor() {
    new MxEditor(this);
}
