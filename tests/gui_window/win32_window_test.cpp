// The toolkit in a real Windows window (run under wine on an X server): a
// top-level window stands in for the host's, a frame with one control of
// each kind lives in it, and real input turns the knob, presses the buttons
// and picks a menu entry. Exit code 0 when every control reacted.
//
//   vornak_win32_window_test <artefact directory>
//
// Handshake with the driving script: the program writes <dir>/ready once the
// window is drawn and waits for <dir>/shot-done (the script's screenshot)
// before it sends input.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gui/platform/headless/png_writer.h"
#include "tests/support/test_frame_editor.h"
#include "tests/support/win32_window_support.h"

namespace {

void pump(int milliseconds) {
    pumpMessages(milliseconds, [] {});
}

// Absolute mouse input at a point of the frame's window.
void mouseAt(HWND child, CPoint p, DWORD flags) {
    sendMouseAt(child, POINT{p.h, p.v}, flags);
    pump(60);
}

void key(WORD vk) {
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = vk;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// Runs inside TrackPopupMenu's modal loop: chooses the first entry.
void CALLBACK chooseFirstEntry(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    key(VK_DOWN);
    key(VK_RETURN);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VornakTestHost";
    RegisterClassA(&wc);
    RECT r{0, 0, 778, 167};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND host =
        CreateWindowA("VornakTestHost", "Vornak toolkit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                      r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (!host) return 2;

    auto ownEditor = std::make_unique<TestFrameEditor>();
    auto* editor = ownEditor.get();
    TestListener listener;
    editor->setKnobMode(kLinearMode);
    editor->open(host);
    CFrame* frame = editor->getFrame();
    CBitmap* face = new CBitmap(128);
    if (!face->isLoaded()) return 3;
    frame->setBackground(face);
    CBitmap* handle = new CBitmap(130);
    CBitmap* rockerBitmap = new CBitmap(131);
    CBitmap* switchBitmap = new CBitmap(132);

    CKnob* knob = addTestKnob(frame, &listener, face, handle);
    COptionMenu* menu = addTestMenu(frame, &listener, {"off", "LP 30dB", "LP 12dB", "HP 30dB"}, 2);
    menu->setShadowColor(CColor{40, 40, 40, 255});
    auto* display = new CParamDisplay(CRect(241, 39, 306, 53), nullptr, kHorizontal | kShadowText);
    display->setBackColor(CColor{73, 73, 73, 255});
    display->setFrameColor(CColor{73, 73, 73, 255});
    display->setShadowColor(CColor{40, 40, 40, 255});
    display->setValue(0.3f);
    frame->addView(display);
    auto* rocker = new CRockerSwitch(CRect(50, 30, 71, 62), &listener, 112, 32, rockerBitmap,
                                     CPoint(0, 0), kVertical);
    rocker->setTransparency(true);
    frame->addView(rocker);
    COnOffButton* onOff = addTestOnOffButton(frame, &listener, switchBitmap);
    auto* kick =
        new CKickButton(CRect(456, 121, 486, 133), &listener, 116, 0, face, CPoint(456, 121));
    kick->setTransparency(true);
    frame->addView(kick);
    for (CBitmap* b : {handle, rockerBitmap, switchBitmap, face}) b->forget();

    HWND child = FindWindowExA(host, nullptr, nullptr, nullptr);
    if (!child) return 4;
    frame->draw();
    pump(500);
    writePng(frame->surface(), dir + "/win32_window_frame.png");

    // Let the driving script take its screenshot of the real window.
    if (FILE* f = std::fopen((dir + "/ready").c_str(), "w")) std::fclose(f);
    for (int i = 0; i < 600 && !fileExists(dir + "/shot-done"); ++i) pump(50);

    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        failures += !ok;
    };
    SetForegroundWindow(host);
    pump(200);

    // Knob: press at its centre, drag 60 pixels up: +0.3 in linear mode.
    mouseAt(child, CPoint(187, 44), 0);
    mouseAt(child, CPoint(187, 44), MOUSEEVENTF_LEFTDOWN);
    for (int y = 40; y >= 4; y -= 6) mouseAt(child, CPoint(187, y - 20), 0);
    mouseAt(child, CPoint(187, -16), MOUSEEVENTF_LEFTUP);
    std::printf("knob value %g\n", knob->getValue());
    check(knob->getValue() > 0.55f && knob->getValue() < 0.65f, "knob turned by a drag");

    // On/off: a click lights it.
    mouseAt(child, CPoint(361, 124), MOUSEEVENTF_LEFTDOWN);
    mouseAt(child, CPoint(361, 124), MOUSEEVENTF_LEFTUP);
    check(onOff->getValue() == 1.0f, "on/off button toggled");

    // Kick button: value 1 while held, 0 after.
    mouseAt(child, CPoint(470, 127), MOUSEEVENTF_LEFTDOWN);
    const float held = kick->getValue();
    mouseAt(child, CPoint(470, 127), MOUSEEVENTF_LEFTUP);
    check(held == 1.0f && kick->getValue() == 0.0f, "kick button pressed and released");

    // Rocker: lower half held shows +1.
    mouseAt(child, CPoint(60, 55), MOUSEEVENTF_LEFTDOWN);
    const float rocked = rocker->getValue();
    mouseAt(child, CPoint(60, 55), MOUSEEVENTF_LEFTUP);
    check(rocked == 1.0f && rocker->getValue() == 0.0f, "rocker pressed and released");

    // Menu: TrackPopupMenu runs its own loop; the timer picks the first entry.
    SetTimer(nullptr, 0, 400, chooseFirstEntry);
    mouseAt(child, CPoint(110, 46), MOUSEEVENTF_LEFTDOWN);
    mouseAt(child, CPoint(110, 46), MOUSEEVENTF_LEFTUP);
    pump(300);
    check(menu->getCurrent() == 0, "menu entry chosen in the system menu");

    pump(200);
    writePng(frame->surface(), dir + "/win32_window_after_input.png");
    std::printf("%d value changes\n", listener.changes);
    editor->close();
    DestroyWindow(host);
    return failures == 0 ? 0 : 1;
}
