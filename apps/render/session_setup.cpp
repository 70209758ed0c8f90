/*
 * Applies a command line's choices to a loaded plug-in from broad to narrow: a preset file or a
 * program first, then single parameters, since choosing a program afterwards would overwrite them.
 * setUpSession starts the session and then does the same as configureSession. The first failure
 * ends the work with a reason in error, and what was set before it stays set.
 */
#include "apps/render/session_setup.h"

#include <cstdio>

#include "apps/render/parameter_faces.h"
#include "apps/render/parameter_setting.h"
#include "apps/render/preset_application.h"
#include "apps/render/render_status.h"

bool applyParameterSettings(PluginSession& session, const CommandLine& line, std::string& error) {
    if (line.settings.empty()) return true;
    const ParameterFace face = parameterFaceOf(session);
    for (const ParameterAssignment& setting : line.settings) {
        ResolvedSetting resolved;
        if (!resolveSetting(session, face, setting, resolved, error)) return false;
        // The negated test also catches NaN, which fails both comparisons.
        if (resolved.number && !(resolved.value >= 0.0f && resolved.value <= 1.0f))
            printWarning(setting.name + "=" + setting.text +
                         " lies outside 0..1; the plug-in gets it as given");
        session.instance().setParameter(resolved.index, resolved.value);
    }
    return true;
}

bool configureSession(PluginSession& session, const CommandLine& line, std::string& error) {
    // With a preset file, the program choice is handed on with it instead of being looked up in
    // the plug-in.
    if (!line.presetPath.empty()) {
        if (!applyPresetFile(session, parameterFaceOf(session), line.presetPath, line.program,
                             error))
            return false;
    } else if (line.program) {
        int program;
        if (!session.findProgram(*line.program, program, error)) return false;
        session.instance().selectProgram(program);
    }
    return applyParameterSettings(session, line, error);
}

bool setUpSession(PluginSession& session, const CommandLine& line, float sampleRate,
                  std::string& error) {
    session.start(sampleRate, line.blockSize);
    return configureSession(session, line, error);
}
