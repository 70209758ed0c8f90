#include "apps/render/session_setup.h"

#include <cstdio>

#include "apps/render/render_status.h"

bool applyParameterSettings(PluginSession& session, const CommandLine& line, std::string& error) {
    for (const ParameterAssignment& setting : line.settings) {
        int index;
        if (!session.findParameter(setting.name, index, error)) return false;
        if (!(setting.value >= 0.0f && setting.value <= 1.0f)) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", (double)setting.value);
            printWarning(setting.name + "=" + value +
                         " lies outside 0..1; the plug-in gets it as given");
        }
        session.instance().setParameter(index, setting.value);
    }
    return true;
}

bool setUpSession(PluginSession& session, const CommandLine& line, float sampleRate,
                  std::string& error) {
    session.start(sampleRate, line.blockSize);
    if (line.program) {
        int program;
        if (!session.findProgram(*line.program, program, error)) return false;
        session.instance().selectProgram(program);
    }
    return applyParameterSettings(session, line, error);
}
