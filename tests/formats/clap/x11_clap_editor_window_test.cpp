// The CLAP build's editor in a real X11 window (run on an Xvfb display): the
// host library loads vornak.clap, the gui extension embeds the editor in a
// window of the host's, the host's timer and the X connection's descriptor
// drive it, the window shows what the VST 2.4 editor draws, and a drag on
// the Cutoff knob reaches the host as gesture and value events.
//
//   vornak_x11_clap_editor_window_test <artefact directory>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "host/clap/clap_instance.h"
#include "tests/support/check_list.h"
#include "tests/support/reference_face.h"
#include "tests/support/x11_window_support.h"

namespace {

Display* display = nullptr;

// The host's main loop: its timers fire, and the watched descriptors are
// handed to the plug-in when readable.
void idleFor(ClapInstance& host, int milliseconds) {
    const auto* timer =
        static_cast<const clap::PluginTimerSupport*>(host.extension(clap::kExtTimerSupport));
    const auto* fd =
        static_cast<const clap::PluginPosixFdSupport*>(host.extension(clap::kExtPosixFdSupport));
    idleFor(display, milliseconds, [&] {
        for (const ClapInstance::Timer& registered : host.timers)
            timer->onTimer(host.plugin(), registered.id);
        for (int watched : host.fds) fd->onFd(host.plugin(), watched, clap::kPosixFdRead);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    display = openHostDisplay();
    if (!display) return 77;
    CheckList check;

    ClapInstance host("window test");
    std::string error;
    if (!host.open(VORNAK_CLAP_PATH, error)) {
        std::printf("FAILED: %s\n", error.c_str());
        return 1;
    }
    const auto* gui = static_cast<const clap::PluginGui*>(host.extension(clap::kExtGui));
    const clap::Plugin* plugin = host.plugin();
    check(gui && gui->isApiSupported(plugin, clap::kWindowApiX11, false) &&
              !gui->isApiSupported(plugin, clap::kWindowApiX11, true),
          "the editor embeds in an X11 window");
    if (!gui) return 1;
    check(gui->create(plugin, clap::kWindowApiX11, false), "gui create");
    check(gui->setScale(plugin, 1.0), "scale 1 accepted");
    uint32_t width = 0, height = 0;
    check(gui->getSize(plugin, &width, &height) && width == 778 && height == 167,
          "the face is 778 x 167");
    check(!gui->canResize(plugin), "the face has one size");

    const Window parent = makeHostWindow(display, (int)width, (int)height);
    clap::Window window{};
    window.api = clap::kWindowApiX11;
    window.x11 = parent;
    check(gui->setParent(plugin, &window), "set_parent with the host's window");
    check(gui->show(plugin), "show");
    check(host.timers.size() == 1 && host.timers[0].periodMs == 30, "a 30 ms refresh timer");
    check(host.fds.size() == 1 && host.fds[0] >= 0, "the X connection's descriptor is watched");
    idleFor(host, 300);

    const Window child = onlyChild(display, parent);
    check(child != 0, "the editor's window inside the host's");

    // The VST 2.4 editor's face, drawn in memory by an instance of that face.
    const int differences = shownDifferences(display, child, ReferenceFace().draw(),
                                             dir + "/x11_clap_editor_screenshot.png");
    check(differences == 0, "the window shows the VST 2.4 editor's face (" +
                                std::to_string(differences) + " pixels differ)");

    // Cutoff knob: press at its centre, drag 60 pixels up, release.
    const float before = host.parameter(1);
    host.outputEvents().clear();
    dragUp(display, child, 187, 44, 40, -16, 8);
    idleFor(host, 200);
    const float after = host.parameter(1);
    std::printf("cutoff %g -> %g\n", before, after);
    check(std::fabs(after - (before + 0.3f)) < 0.02f, "the Cutoff knob turned by a drag");
    check(host.flushRequests > 0, "the plug-in asked the host for a flush");
    host.flush();
    int begins = 0, ends = 0;
    bool valueSeen = false, ordered = true;
    for (const ClapEventStorage& event : host.outputEvents().received()) {
        if (event.header.type == clap::kEventParamGestureBegin && event.gesture.paramId == 1)
            ++begins;
        if (event.header.type == clap::kEventParamGestureEnd && event.gesture.paramId == 1) ++ends;
        if (event.header.type == clap::kEventParamValue && event.paramValue.paramId == 1) {
            valueSeen = true;
            ordered = ordered && begins == 1 && ends == 0;
        }
    }
    check(begins == 1 && ends == 1, "the drag was one gesture (begin and end events)");
    check(valueSeen && ordered, "the Cutoff values came between the gesture's begin and end");
    const auto& received = host.outputEvents().received();
    double lastValue = -1;
    for (const ClapEventStorage& event : received)
        if (event.header.type == clap::kEventParamValue && event.paramValue.paramId == 1)
            lastValue = event.paramValue.value;
    check(lastValue == (double)after, "the last value event holds the knob's value");

    gui->hide(plugin);
    gui->destroy(plugin);
    check(onlyChild(display, parent) == 0, "gui destroy removed the editor's window");
    check(host.timers.empty() && host.fds.empty(), "the timer and the descriptor are released");
    check(!gui->setParent(plugin, &window), "no set_parent without a create");
    XDestroyWindow(display, parent);

    // The host's content scale: 2 doubles the window, 1.25 is refused.
    check(gui->create(plugin, clap::kWindowApiX11, false), "gui create again");
    check(!gui->setScale(plugin, 1.25), "scale 1.25 refused");
    check(gui->setScale(plugin, 2.0), "scale 2 accepted");
    check(gui->getSize(plugin, &width, &height) && width == 1556 && height == 334,
          "at scale 2 the face is 1556 x 334");
    const Window scaledParent = makeHostWindow(display, (int)width, (int)height);
    window.x11 = scaledParent;
    check(gui->setParent(plugin, &window), "set_parent at scale 2");
    idleFor(host, 200);
    const Window scaledChild = onlyChild(display, scaledParent);
    int shownWidth = 0, shownHeight = 0;
    check(windowSize(display, scaledChild, shownWidth, shownHeight) && shownWidth == 1556 &&
              shownHeight == 334,
          "the editor's window is 1556 x 334");
    check(gui->setScale(plugin, 1.5) && gui->getSize(plugin, &width, &height) && width == 1167 &&
              height == 251 && host.fds.size() == 1,
          "rescaled while open to 1167 x 251, the connection still watched");
    gui->destroy(plugin);
    XDestroyWindow(display, scaledParent);
    XCloseDisplay(display);
    return check.exitCode();
}
