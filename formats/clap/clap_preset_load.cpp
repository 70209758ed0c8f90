// The preset-load extension's plug-in side: the factory programs that
// preset discovery lists, selected by their load keys.
#include "formats/clap/clap_effect.h"
#include "formats/clap/clap_preset_discovery.h"

namespace clapface {

bool ClapEffect::loadPreset(uint32_t locationKind, const char* location, const char* loadKey) {
    // The presets live in the plug-in itself, whose location is null.
    const int program =
        locationKind == clap::kPresetLocationPlugin && !location ? programOfLoadKey(loadKey) : -1;
    if (program < 0) {
        const clap::HostPresetLoad* presetLoad = hostPresetLoad();
        if (presetLoad && presetLoad->onError)
            presetLoad->onError(hostRecord, locationKind, location, loadKey, 0,
                                "Vornak has no such preset: its presets are its 100 factory "
                                "programs, inside the plug-in, keyed \"0\" to \"99\"");
        return false;
    }
    // As a program chosen in the editor or by a VST 2.4 host: the current
    // program's values become the parameters. The host reads them again.
    restoringState = true;
    effectEngine.selectProgram(program);
    restoringState = false;
    rescanValues();
    markDirty();
    return true;
}

const clap::HostPresetLoad* ClapEffect::hostPresetLoad() const {
    const void* found = hostExtension(clap::kExtPresetLoad);
    if (!found) found = hostExtension(clap::kExtPresetLoadDraft);
    return static_cast<const clap::HostPresetLoad*>(found);
}

void ClapEffect::reportProgramLoaded() {
    const clap::HostPresetLoad* presetLoad = hostPresetLoad();
    if (!presetLoad || !presetLoad->loaded) return;
    char key[4];
    programLoadKey(effectEngine.currentProgram(), key);
    presetLoad->loaded(hostRecord, clap::kPresetLocationPlugin, nullptr, key);
}

}  // namespace clapface
