// The editor's file dialogs on a real X server (Xvfb) with no portal and,
// first, no dialog program on PATH: "load program" opens the toolkit's own
// chooser in a window of its own while the host goes on idling; keys
// choose a saved .fxp, which loads; Escape cancels; a typed name saves;
// closing the editor takes the chooser's window away. Then a stand-in
// zenity on PATH: the host idles while it is open, its answer loads, and
// closing the editor mid-dialog leaves no process behind. Prints how long
// the idle calls took while a dialog was open. Exit code 0 when all of it
// worked.
//
//   vornak_x11_editor_dialog_window_test <artefact directory>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_layout.h"
#include "editor/mx_editor.h"
#include "engine/preset_codec.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "tests/support/check_list.h"
#include "tests/support/x11_window_support.h"

namespace fs = std::filesystem;

namespace {

Display* display = nullptr;
long idleCallsWithDialog = 0;
std::vector<double> idleWithDialogMs, idleWithoutDialogMs;

// "median m ms, slowest s ms" of the times.
std::string summary(std::vector<double> times) {
    if (times.empty()) return "none";
    std::sort(times.begin(), times.end());
    char text[64];
    std::snprintf(text, sizeof text, "median %.2f ms, slowest %.2f ms", times[times.size() / 2],
                  times.back());
    return text;
}

MxEditor& editorOf(MxAudio& audio) {
    return static_cast<AEffGUIEditor*>(audio.getEditor())->editor();
}

// The host's loop; every idle call made while a dialog is open is timed.
void idleFor(MxEditor& editor, int milliseconds) {
    idleFor(display, milliseconds, [&] {
        const bool open = editor.fileDialogIsOpen();
        const auto start = std::chrono::steady_clock::now();
        editor.idle();
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (open) {
            ++idleCallsWithDialog;
            idleWithDialogMs.push_back(took);
        } else {
            idleWithoutDialogMs.push_back(took);
        }
    });
}

// The mapped top-level window titled title, or 0.
Window windowTitled(const char* title) {
    Window root, parentOut, *children = nullptr, found = 0;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parentOut, &children, &count);
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
            XFetchName(display, children[i], &name) && name) {
            if (std::string(name) == title) found = children[i];
        }
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

Window waitForWindow(MxEditor& editor, const char* title) {
    for (int i = 0; i < 100; ++i) {
        idleFor(editor, 20);
        if (const Window w = windowTitled(title)) return w;
    }
    return 0;
}

void sendKey(Window target, KeySym symbol) {
    XEvent e{};
    e.xkey.type = KeyPress;
    e.xkey.window = target;
    e.xkey.root = DefaultRootWindow(display);
    e.xkey.keycode = XKeysymToKeycode(display, symbol);
    e.xkey.same_screen = True;
    XSendEvent(display, target, False, KeyPressMask, &e);
    XFlush(display);
}

void typeText(Window target, const char* text) {
    for (const char* c = text; *c; ++c) {
        char name[2] = {*c, 0};
        sendKey(target, XStringToKeysym(name));
    }
}

void clickButton(Window child, const CRect& button) {
    click(display, child, (int)(button.left + button.right) / 2,
          (int)(button.top + button.bottom) / 2);
}

void writeProgramFile(const fs::path& path, float reso) {
    auto other = std::make_unique<MxAudio>(nullptr);
    other->setProgramName(const_cast<char*>("From the chooser"));
    other->setParameter(kParamReso, reso);
    std::vector<uint8_t> image(kProgramFileSize);
    encodeProgram(other->engine(), image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), (std::streamsize)image.size());
}

std::string currentName(MxAudio& audio) {
    char name[32] = {};
    audio.getProgramName(name);
    return name;
}

bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    return !stat;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    display = openHostDisplay();
    if (!display) return 77;
    CheckList check;

    // A home with one folder and one program file; no dialog program and no
    // session bus.
    const fs::path home = fs::absolute(fs::path(dir) / "dialog-home");
    const fs::path bin = fs::absolute(fs::path(dir) / "dialog-bin");
    fs::remove_all(home);
    fs::remove_all(bin);
    fs::create_directories(bin);
    fs::create_directories(home / "a folder");
    writeProgramFile(home / "chosen.fxp", 0.75f);
    setenv("HOME", home.c_str(), 1);
    setenv("PATH", bin.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    auto audio = std::make_unique<MxAudio>(nullptr);
    MxEditor& editor = editorOf(*audio);
    const Window parent = makeHostWindow(display);
    check(editor.open(reinterpret_cast<void*>(parent)), "open in the host's window");
    idleFor(editor, 200);
    const Window child = onlyChild(display, parent);

    // Load program: the chooser opens; the list shows "a folder/" then
    // "chosen.fxp"; Down and Enter choose the file.
    const float resoBefore = audio->getParameter(kParamReso);
    clickButton(child, layout::programLoadButton);
    Window chooser = waitForWindow(editor, "Load program");
    check(chooser != 0, "the chooser's window appears, titled Load program");
    const long callsBefore = idleCallsWithDialog;
    idleFor(editor, 300);
    check(editor.fileDialogIsOpen() && idleCallsWithDialog - callsBefore >= 20,
          "the host went on idling with the chooser open (" +
              std::to_string(idleCallsWithDialog - callsBefore) + " calls)");
    check(audio->getParameter(kParamReso) == resoBefore, "nothing loaded while it is open");
    PixelSurface shown(460, 330);
    if (capture(display, chooser, 460, 330, shown)) writePng(shown, dir + "/x11_file_chooser.png");
    // A second press while it is open opens no second chooser.
    clickButton(child, layout::bankLoadButton);
    idleFor(editor, 100);
    check(windowTitled("Load bank") == 0, "a second press is ignored while a dialog is open");
    sendKey(chooser, XK_Down);
    sendKey(chooser, XK_Return);
    idleFor(editor, 200);
    check(!editor.fileDialogIsOpen(), "Enter answered the dialog");
    check(windowTitled("Load program") == 0, "the chooser's window went away");
    check(audio->getParameter(kParamReso) == 0.75f && currentName(*audio) == "From the chooser",
          "the chosen file was loaded");

    // Escape cancels and changes nothing.
    audio->setParameter(kParamReso, 0.3f);
    clickButton(child, layout::programLoadButton);
    chooser = waitForWindow(editor, "Load program");
    check(chooser != 0, "the chooser opens again");
    sendKey(chooser, XK_Down);
    sendKey(chooser, XK_Escape);
    idleFor(editor, 200);
    check(!editor.fileDialogIsOpen() && windowTitled("Load program") == 0, "Escape closed it");
    check(audio->getParameter(kParamReso) == 0.3f, "a cancel loads nothing");
    check(editor.currentMessage().empty(), "a cancel says nothing");

    // Save program with a typed name.
    clickButton(child, layout::programSaveButton);
    chooser = waitForWindow(editor, "Save program");
    check(chooser != 0, "the save chooser opens, titled Save program");
    typeText(chooser, "typed");
    sendKey(chooser, XK_Return);
    idleFor(editor, 200);
    check(fs::exists(home / "typed.fxp") && fs::file_size(home / "typed.fxp") == kProgramFileSize,
          "the typed name was saved as typed.fxp");

    // Closing the editor with the chooser open takes its window away.
    clickButton(child, layout::bankLoadButton);
    check(waitForWindow(editor, "Load bank") != 0, "the bank chooser opens");
    editor.close();
    XSync(display, False);
    check(windowTitled("Load bank") == 0, "closing the editor closed the chooser");

    // The host destroying its window under the editor takes the chooser
    // away on the next idle call.
    {
        const Window doomed = makeHostWindow(display);
        check(editor.open(reinterpret_cast<void*>(doomed)), "open in a second host window");
        idleFor(editor, 100);
        clickButton(onlyChild(display, doomed), layout::programLoadButton);
        check(waitForWindow(editor, "Load program") != 0, "a chooser opens there");
        XDestroyWindow(display, doomed);
        idleFor(editor, 200);
        check(!editor.fileDialogIsOpen() && windowTitled("Load program") == 0,
              "the host destroying its window closed the chooser");
        editor.close();
    }

    // A stand-in zenity: it waits for a go file, then answers the program
    // file. Its process id is written where the test can see it.
    const fs::path pidFile = home / "zenity.pid", go = home / "go";
    {
        std::ofstream script(bin / "zenity");
        // PATH holds only the stand-ins: sleep comes from the system's folders.
        script << "#!/bin/sh\nPATH=/usr/bin:/bin\necho $$ > '" << pidFile.string() << "'\n"
               << "while [ ! -e '" << go.string() << "' ]; do sleep 0.02; done\n"
               << "printf '%s\\n' '" << (home / "chosen.fxp").string() << "'\n";
    }
    fs::permissions(bin / "zenity", fs::perms::owner_all);
    check(editor.open(reinterpret_cast<void*>(parent)), "open again");
    idleFor(editor, 100);
    const Window again = onlyChild(display, parent);
    audio->setParameter(kParamReso, 0.3f);
    clickButton(again, layout::programLoadButton);
    const long zenityCallsBefore = idleCallsWithDialog;
    idleFor(editor, 300);
    check(editor.fileDialogIsOpen() && idleCallsWithDialog - zenityCallsBefore >= 20,
          "the host idles while zenity is open");
    check(audio->getParameter(kParamReso) == 0.3f, "nothing loaded before zenity answers");
    std::ofstream(go).put('1');
    for (int i = 0; i < 100 && editor.fileDialogIsOpen(); ++i) idleFor(editor, 20);
    check(audio->getParameter(kParamReso) == 0.75f, "zenity's answer was loaded");

    // Closing the editor while zenity is open ends it.
    fs::remove(go);
    fs::remove(pidFile);
    audio->setParameter(kParamReso, 0.3f);
    clickButton(again, layout::programLoadButton);
    pid_t zenity = 0;
    for (int i = 0; i < 100 && !zenity; ++i) {
        idleFor(editor, 20);
        std::ifstream(pidFile) >> zenity;
    }
    check(zenity > 0 && !processGone(zenity), "zenity runs");
    editor.close();
    check(zenity > 0 && processGone(zenity), "closing the editor ended zenity and reaped it");
    std::ofstream(go).put('1');
    idleFor(editor, 100);
    check(audio->getParameter(kParamReso) == 0.3f, "nothing was loaded after the close");

    std::printf("idle calls with a dialog open: %ld, %s; without: %s\n", idleCallsWithDialog,
                summary(idleWithDialogMs).c_str(), summary(idleWithoutDialogMs).c_str());
    audio.reset();
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
    fs::remove_all(home);
    fs::remove_all(bin);
    return check.exitCode();
}
