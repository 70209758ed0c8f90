/*
 * Builds the page as one HTML string and writes no files. demoIndexPage makes the axis labels, the
 * legend and the input's spectrogram once, since the sections share them, then streams the
 * contents list, the input section and the program sections in group order. Labels are spans
 * placed in percent inside a box of the picture's size, so the arithmetic here has to agree with
 * how the pictures are drawn. Names and setting texts are escaped on their way into the markup;
 * file stems and the settings note go in as given.
 */
#include "apps/render/demo_index_page.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "apps/render/file_names.h"
#include "apps/render/program_groups.h"
#include "apps/render/spectrum.h"

namespace {

// The class names must match those the functions below write. The left margin of .canvas leaves
// room for labels that hang outside the picture; .legend moves that room and its labels to the
// right. A label placed by its bottom edge needs .up and one placed by its top edge needs .down,
// which shift it by half its height so that its middle sits on the tick.
const char* const kStyle =
    "body { font-family: system-ui, sans-serif; margin: 1.5em; background: #f4f4f0; color: "
    "#202020; "
    "}\n"
    "h1 { margin-bottom: 0.2em; }\n"
    "p.about { max-width: 62em; line-height: 1.4; }\n"
    "nav.contents { columns: 3 16em; background: #fff; border: 1px solid #ccc; padding: 0.6em "
    "1em; max-width: 60em; }\n"
    "nav.contents a { display: block; padding: 1px 0; }\n"
    "h2 { border-bottom: 2px solid #888; margin-top: 1.6em; padding-bottom: 2px; }\n"
    "h2 .word { font-family: monospace; background: #ddd; padding: 0 0.3em; margin-right: 0.4em; "
    "}\n"
    "section.program { background: #fff; border: 1px solid #ccc; border-radius: 4px; margin: 0.8em "
    "0; padding: 0.5em 0.9em; }\n"
    "section.program h3 { margin: 0.2em 0 0.4em; }\n"
    "section.program h3 .number { color: #777; font-weight: normal; margin-right: 0.5em; }\n"
    ".listen { display: flex; flex-wrap: wrap; align-items: center; gap: 0.6em 1.4em; }\n"
    "ul.settings { list-style: none; margin: 0; padding: 0; display: flex; flex-wrap: wrap; gap: "
    "0.3em; }\n"
    "ul.settings li { background: #eef2f6; border: 1px solid #d0d8e0; border-radius: 3px; padding: "
    "1px 6px; font-size: 90%; }\n"
    "ul.settings .name { color: #667; margin-right: 0.35em; }\n"
    ".plots { display: flex; flex-wrap: wrap; gap: 0.5em 1.2em; align-items: flex-start; "
    "margin-top: 0.5em; }\n"
    "figure { margin: 0; }\n"
    "figcaption { font-size: 85%; color: #444; margin: 0 0 3px 46px; }\n"
    ".key { display: inline-block; width: 14px; height: 3px; vertical-align: middle; margin: 0 "
    "4px 0 8px; }\n"
    ".canvas { position: relative; margin: 0 14px 40px 46px; font-size: 11px; color: #333; }\n"
    ".canvas img { display: block; }\n"
    ".yt, .xt, .unit { position: absolute; white-space: nowrap; line-height: 1; }\n"
    ".yt { right: calc(100% + 6px); }\n"
    ".yt::after { content: \"\"; position: absolute; left: calc(100% + 1px); top: 50%; width: 4px; "
    "border-top: 1px solid #777; }\n"
    ".xt { top: calc(100% + 6px); transform: translateX(-50%); }\n"
    ".xt::before { content: \"\"; position: absolute; left: 50%; top: -6px; height: 4px; "
    "border-left: 1px solid #777; }\n"
    ".up { transform: translateY(50%); }\n"
    ".down { transform: translateY(-50%); }\n"
    ".unit { color: #666; font-style: italic; }\n"
    ".xunit { left: 0; right: 0; text-align: center; top: calc(100% + 20px); }\n"
    ".legend .canvas { margin-left: 4px; margin-right: 46px; }\n"
    ".legend .yt { right: auto; left: calc(100% + 6px); }\n"
    ".legend .yt::after { left: auto; right: calc(100% + 1px); }\n";

// Takes a fraction of the picture's side, so 0.25 gives "25.00%".
std::string percent(double fraction) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", fraction * 100);
    return text;
}

// %g drops trailing zeros: 2000 becomes "2k" and 500 stays "500". The unit is left to the axis
// caption.
std::string hertzText(double frequency) {
    char text[32];
    if (frequency >= 1000)
        std::snprintf(text, sizeof text, "%gk", frequency / 1000);
    else
        std::snprintf(text, sizeof text, "%g", frequency);
    return text;
}

// The labelled frequencies of a log axis from kSpectrumLowHz to high: 1, 2
// and 5 of each decade, and the axis' top.
std::vector<double> frequencyTicks(double high) {
    std::vector<double> ticks;
    // Ticks come out in rising order. The range test below removes what lies outside the axis:
    // with high at 22050 the last decade offers 10000, 20000 and 50000, and 50000 is dropped.
    for (double decade = 10; decade <= high; decade *= 10)
        for (double multiple : {1.0, 2.0, 5.0}) {
            double frequency = decade * multiple;
            if (frequency >= kSpectrumLowHz && frequency <= high) ticks.push_back(frequency);
        }
    return ticks;
}

// Runs from 0 at kSpectrumLowHz to 1 at high, with equal ratios taking equal distances, so an
// octave has the same length anywhere on the axis. high must lie above kSpectrumLowHz; at equality
// the divisor is log(1) = 0.
double logPosition(double frequency, double high) {
    return std::log(frequency / kSpectrumLowHz) / std::log(high / kSpectrumLowHz);
}

// Tick labels around a picture of width × height: frequency up the side
// and time along the bottom (a spectrogram), or frequency along the bottom
// and dB up the side (a spectrum). Pixel centres: a column x is at
// (x + 0.5) / width of the picture.
std::string spectrogramAxes(const DemoPageLayout& layout) {
    std::ostringstream html;
    double high = spectrumHighHz(layout.sampleRate);
    for (double frequency : frequencyTicks(high))
        html << "<span class=\"yt up\" style=\"bottom:" << percent(logPosition(frequency, high))
             << "\">" << hertzText(frequency) << "</span>";
    // Whole seconds, or tenths when the signal is short.
    double step = layout.seconds >= 2 ? 1 : layout.seconds >= 0.5 ? 0.1 : 0.05;
    if (layout.seconds > 10) step = 2;
    // Multiplying i by step avoids adding up rounding errors, and the 1e-9 keeps a label at the
    // very end: for 0.7 s, 7 * 0.1 comes out slightly above 0.7 and would otherwise fail the test.
    // seconds must be above zero, as the position is divided by it.
    for (int i = 0; i * step <= layout.seconds + 1e-9; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", i * step);
        html << "<span class=\"xt\" style=\"left:" << percent(i * step / layout.seconds) << "\">"
             << text << "</span>";
    }
    html << "<span class=\"unit\" style=\"right:calc(100% + 6px);bottom:calc(100% + 3px)\">Hz"
            "</span><span class=\"unit xunit\">time in seconds</span>";
    return html.str();
}

std::string spectrumAxes(const DemoPageLayout& layout) {
    std::ostringstream html;
    double high = spectrumHighHz(layout.sampleRate);
    int width = layout.spectrumWidth, height = layout.spectrumHeight;
    for (double frequency : frequencyTicks(high)) {
        // Snaps the tick to a whole pixel column, 0 for the lowest frequency and width - 1 for the
        // highest. At a width of 320, high lands in column 319 and is placed at 319.5 / 320, or
        // 99.84%.
        double column = std::round(logPosition(frequency, high) * (width - 1));
        html << "<span class=\"xt\" style=\"left:" << percent((column + 0.5) / width) << "\">"
             << hertzText(frequency) << "</span>";
    }
    for (int db = 0; db >= (int)kSpectrumFloorDb; db -= 20) {
        // With a negative floor the quotient grows from 0 at the top to 1 at the floor. If the
        // floor were -80 and the height 150, -20 dB would give 0.25 * 149 = 37.25, so row 37,
        // placed at 37.5 / 150 = 25.00%.
        double row = std::round(db / kSpectrumFloorDb * (height - 1));
        html << "<span class=\"yt down\" style=\"top:" << percent((row + 0.5) / height) << "\">"
             << db << "</span>";
    }
    html << "<span class=\"unit\" style=\"right:calc(100% + 6px);bottom:calc(100% + 3px)\">dB"
            "</span><span class=\"unit xunit\">frequency in Hz</span>";
    return html.str();
}

// The bar is as tall as a spectrogram and has a blank caption line, so it lines up with the
// pictures beside it.
std::string legendFigure(const DemoPageLayout& layout) {
    std::ostringstream html;
    html << "<figure class=\"legend\"><figcaption>&nbsp;</figcaption><div class=\"canvas\" "
            "style=\"width:"
         << layout.legendWidth << "px;height:" << layout.spectrogramHeight << "px\"><img src=\""
         << layout.legendFile << "\" width=\"" << layout.legendWidth << "\" height=\""
         << layout.spectrogramHeight << "\" alt=\"dB colour scale\">";
    // These labels use the bare fraction of the height, without the rounding to pixel rows in
    // spectrumAxes, so 0 dB sits on the bar's top edge.
    for (int db = 0; db >= (int)kSpectrumFloorDb; db -= 20)
        html << "<span class=\"yt down\" style=\"top:" << percent(db / kSpectrumFloorDb) << "\">"
             << db << "</span>";
    html << "<span class=\"unit\" style=\"left:0;bottom:calc(100% + 3px)\">dB</span>"
            "</div></figure>";
    return html.str();
}

// alt is escaped here, so pass it as plain text; an escaped name would show its entities. caption
// and axes are finished markup and file is inserted as it is. The canvas gets the exact size of
// the image because the labels in axes are positioned in percent of it.
std::string pictureFigure(const std::string& caption, const std::string& file, int width,
                          int height, const std::string& alt, const std::string& axes) {
    std::ostringstream html;
    html << "<figure><figcaption>" << caption
         << "</figcaption><div class=\"canvas\" style=\"width:" << width << "px;height:" << height
         << "px\"><img src=\"" << file << "\" width=\"" << width << "\" height=\"" << height
         << "\" alt=\"" << htmlEscaped(alt) << "\">" << axes << "</div></figure>";
    return html.str();
}

// With preload set to metadata, a page of many players asks the browser for each sound's length
// and not its whole data before play.
std::string player(const DemoPageLayout& layout, const std::string& stem) {
    return "<audio controls preload=\"metadata\" src=\"" + stem + "." + layout.audioExtension +
           "\"></audio>";
}

// Each coloured key stands before its word. In the input's own picture the single blue curve is
// the input; with withInput, blue is the output and orange the input. The colours are fixed text,
// so they must be kept in step with what drawSpectrum paints.
std::string spectrumCaption(bool withInput) {
    std::string caption =
        "Averaged spectrum<span class=\"key\" style=\"background:#5FD0FF\">"
        "</span>";
    caption +=
        withInput ? "output<span class=\"key\" style=\"background:#FF9A2E\"></span>input" : "input";
    return caption;
}

}  // namespace

// The contents link and the group's heading both call this, so href and id agree. Words that
// fileNameFor maps to the same text would share an anchor.
std::string groupAnchor(const std::string& word) {
    return "group-" + fileNameFor(word);
}

std::string demoIndexPage(const DemoPageLayout& layout, const std::vector<DemoProgram>& programs) {
    std::vector<std::string> names;
    for (const DemoProgram& program : programs) names.push_back(program.name);
    // The names go in with the order of programs, so a group's members are positions that can
    // index programs below.
    std::vector<ProgramGroup> groups = groupProgramsByFirstWord(names);
    std::string spectrogramTicks = spectrogramAxes(layout), spectrumTicks = spectrumAxes(layout);
    std::string legend = legendFigure(layout);
    std::string inputSpectrogram =
        pictureFigure("Input", layout.inputStem + "-spectrogram.png", layout.spectrogramWidth,
                      layout.spectrogramHeight, "spectrogram of the input", spectrogramTicks);

    std::ostringstream page;
    char summary[160];
    std::snprintf(summary, sizeof summary, "%.2f s at %.0f Hz, stereo", layout.seconds,
                  layout.sampleRate);
    std::string title = htmlEscaped(layout.title);
    // settingsNote is inserted unescaped because it is HTML already; whoever fills it must escape
    // names and values.
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<title>" << title << ": every program</title>\n<style>\n"
         << kStyle << "</style>\n</head>\n<body>\n<h1>" << title << ": every program</h1>\n"
         << "<p class=\"about\">A test signal (" << summary
         << ": clicks and thumps throughout, a sawtooth chord from a fifth of the way in, a "
            "noise sweep rising over the last part) played through each program, rendered by "
            "vornak-render in blocks of "
         << layout.blockSize << " frames" << layout.settingsNote
         << ". Each program shows its settings as the editor shows them, its sound, its "
            "spectrogram (time across, frequency up on a logarithmic axis, level as colour) "
            "beside the input's, and its spectrum averaged over the whole signal (the orange "
            "line is the input's).</p>\n"
         << "<nav class=\"contents\"><a href=\"#input\">The input signal</a>";
    for (const ProgramGroup& group : groups) {
        page << "<a href=\"#" << groupAnchor(group.word) << "\">" << htmlEscaped(group.word);
        // Without a title the dash is left out and the entry is just the word and the count.
        if (!group.title.empty()) page << " &ndash; " << htmlEscaped(group.title);
        page << " (" << group.members.size() << ")</a>";
    }
    page << "</nav>\n";

    page << "<h2 id=\"input\">The input signal</h2>\n<section class=\"program\">"
         << "<div class=\"listen\">" << player(layout, layout.inputStem) << "</div>"
         << "<div class=\"plots\">" << inputSpectrogram << legend
         << pictureFigure(spectrumCaption(false), layout.inputStem + ".png", layout.spectrumWidth,
                          layout.spectrumHeight, "spectrum of the input", spectrumTicks)
         << "</div></section>\n";

    for (const ProgramGroup& group : groups) {
        page << "<h2 id=\"" << groupAnchor(group.word) << "\"><span class=\"word\">"
             << htmlEscaped(group.word) << "</span>" << htmlEscaped(group.title) << "</h2>\n";
        for (int member : group.members) {
            const DemoProgram& program = programs[(size_t)member];
            // This escaped copy is for the heading. The alt texts below take program.name itself,
            // because pictureFigure escapes them.
            std::string name = htmlEscaped(program.name);
            page << "<section class=\"program\" id=\"program-" << program.number << "\"><h3>"
                 << "<span class=\"number\">" << program.number << "</span>" << name
                 << "</h3>\n<div class=\"listen\">" << player(layout, program.fileStem)
                 << "<ul class=\"settings\">";
            for (const ParameterReading& setting : program.settings)
                page << "<li><span class=\"name\">" << htmlEscaped(setting.name) << "</span>"
                     << htmlEscaped(setting.text) << "</li>";
            page << "</ul></div>\n<div class=\"plots\">"
                 << pictureFigure("Output", program.fileStem + "-spectrogram.png",
                                  layout.spectrogramWidth, layout.spectrogramHeight,
                                  "spectrogram of " + program.name, spectrogramTicks)
                 << inputSpectrogram << legend
                 << pictureFigure(spectrumCaption(true), program.fileStem + ".png",
                                  layout.spectrumWidth, layout.spectrumHeight,
                                  "spectrum of " + program.name, spectrumTicks)
                 << "</div></section>\n";
        }
    }
    page << "</body>\n</html>\n";
    return page.str();
}
