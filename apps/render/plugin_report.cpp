#include "apps/render/plugin_report.h"

#include <cstdio>
#include <sstream>

std::string infoReport(PluginSession& session, bool askEditor) {
    return session.instance().describe(askEditor);
}

std::string parameterReport(PluginSession& session) {
    PluginInstance& plugin = session.instance();
    std::ostringstream out;
    for (int i = 0; i < session.numParameters(); ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%.6g", (double)plugin.parameter(i));
        char line[160];
        std::snprintf(line, sizeof line, "%3d  %-10s %-8s %-10s (%s)\n", i,
                      plugin.parameterName(i).c_str(), plugin.parameterLabel(i).c_str(),
                      plugin.parameterDisplay(i).c_str(), value);
        out << line;
    }
    return out.str();
}

std::string programReport(PluginSession& session) {
    std::ostringstream out;
    std::vector<std::string> names = session.programNames();
    for (size_t i = 0; i < names.size(); ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%3d  %s\n", (int)i, names[i].c_str());
        out << line;
    }
    return out.str();
}
