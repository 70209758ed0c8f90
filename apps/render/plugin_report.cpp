/*
 * Formats a loaded plug-in's facts, parameters and programs as text for the caller to print;
 * nothing is written to stdout here. The functions read through the PluginSession, so a plug-in
 * must be loaded first.
 */
#include "apps/render/plugin_report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

std::string infoReport(PluginSession& session, bool askEditor) {
    return session.instance().describe(askEditor);
}

std::string parameterReport(PluginSession& session) {
    PluginInstance& plugin = session.instance();
    struct Row {
        std::string name, label, display, value;
    };
    // Rows are gathered before any is written, because a column's width is known only after the
    // last parameter.
    std::vector<Row> rows;
    // The widths the report always had, wider where an entry needs it.
    size_t nameWidth = 10, labelWidth = 8, displayWidth = 10;
    for (int i = 0; i < session.numParameters(); ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%.6g", (double)plugin.parameter(i));
        rows.push_back(
            {plugin.parameterName(i), plugin.parameterLabel(i), plugin.parameterDisplay(i), value});
        nameWidth = std::max(nameWidth, rows.back().name.size());
        labelWidth = std::max(labelWidth, rows.back().label.size());
        displayWidth = std::max(displayWidth, rows.back().display.size());
    }
    // Each column as wide as its longest entry, so that they line up
    // whatever the names.
    auto padded = [](const std::string& text, size_t width) {
        // The widths were raised to the longest entry, so the subtraction cannot wrap. With width
        // 10, "Cutoff" gets 5 blanks, the last of them separating the columns.
        return text + std::string(width - text.size() + 1, ' ');
    };
    std::ostringstream out;
    for (size_t i = 0; i < rows.size(); ++i) {
        char number[16];
        // This is the number --set takes for the parameter.
        std::snprintf(number, sizeof number, "%3d  ", (int)i);
        out << number << padded(rows[i].name, nameWidth) << padded(rows[i].label, labelWidth)
            << padded(rows[i].display, displayWidth) << "(" << rows[i].value << ")\n";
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
