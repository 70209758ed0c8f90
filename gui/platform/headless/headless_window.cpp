/*
 * Stands in for a native window by passing injected mouse input straight to the frame and
 * recording what the frame asks of it. Presents are only counted, with the last area kept, and a
 * pop-up menu is answered from within the call that opens it.
 */
#include "gui/platform/headless/headless_window.h"

#include "gui/frame.h"
#include "gui/platform/headless/png_writer.h"

std::unique_ptr<PlatformWindow> createHeadlessWindow(CFrame& frame) {
    return std::make_unique<HeadlessWindow>(frame);
}

HeadlessWindow* headlessWindowOf(CFrame* frame) {
    // The cast gives null for any other kind of window.
    return frame ? dynamic_cast<HeadlessWindow*>(frame->getPlatformWindow()) : nullptr;
}

void HeadlessWindow::present(const CRect& area) {
    ++presents;
    lastArea = area;
}

void HeadlessWindow::openPopupMenu(const PopupMenuRequest& request) {
    lastMenuShown = request;
    // Without a chooser the menu counts as dismissed.
    frame.popupMenuClosed(menuChooser ? menuChooser(request) : -1);
}

void HeadlessWindow::mouseDown(CPoint where, long buttons) {
    frame.onMouseDown(where, buttons);
}
void HeadlessWindow::mouseMove(CPoint where, long buttons) {
    frame.onMouseMoved(where, buttons);
}
void HeadlessWindow::mouseUp(CPoint where, long buttons) {
    frame.onMouseUp(where, buttons);
}

void HeadlessWindow::click(CPoint where, long buttons) {
    mouseDown(where, buttons);
    // The release clears the mouse button bits but keeps modifier bits.
    mouseUp(where, buttons & ~(kLButton | kMButton | kRButton));
}

void HeadlessWindow::drag(CPoint from, CPoint to, long buttons, int steps) {
    mouseDown(from, buttons);
    // Guarantees one move, so the drag reaches to before the release.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i)
        mouseMove(
            CPoint(from.h + (to.h - from.h) * i / steps, from.v + (to.v - from.v) * i / steps),
            buttons);
    mouseUp(to, buttons & ~(kLButton | kMButton | kRButton));
}

bool HeadlessWindow::wheel(CPoint where, float distance, long buttons) {
    return frame.onWheel(where, distance, buttons);
}

bool HeadlessWindow::writeScreenshot(const std::string& path) const {
    return writePng(frame.surface(), path);
}
