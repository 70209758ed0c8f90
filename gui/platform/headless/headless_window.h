// A window that exists only in memory: what a frame without a host window
// gets, and what tests drive. Mouse input is injected, pop-up menus are
// answered by a chooser the test installs, and the frame's pixels can be read
// or written out as a PNG screenshot.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "gui/platform/platform_window.h"
#include "gui/toolkit_types.h"

class HeadlessWindow : public PlatformWindow {
public:
    explicit HeadlessWindow(CFrame& owner) : frame(owner) {}

    void present(const CRect& area) override;
    void setMouseCapture(bool capture) override { captured = capture; }
    void openPopupMenu(const PopupMenuRequest& request) override;

    // Injected input (window coordinates; buttons as in CButton).
    void mouseDown(CPoint where, long buttons = kLButton);
    void mouseMove(CPoint where, long buttons = kLButton);
    void mouseUp(CPoint where, long buttons = 0);
    void click(CPoint where, long buttons = kLButton);
    // Press at from, move in steps to to, release there.
    void drag(CPoint from, CPoint to, long buttons = kLButton, int steps = 8);
    bool wheel(CPoint where, float distance, long buttons = 0);

    // Answers pop-up menus: the entry index to choose, or -1 to dismiss.
    using MenuChooser = std::function<int(const PopupMenuRequest&)>;
    void setMenuChooser(MenuChooser chooser) { menuChooser = std::move(chooser); }
    const std::optional<PopupMenuRequest>& lastMenu() const { return lastMenuShown; }

    bool writeScreenshot(const std::string& path) const;

    bool isCaptured() const { return captured; }
    int presentCount() const { return presents; }
    CRect lastPresented() const { return lastArea; }

private:
    CFrame& frame;
    MenuChooser menuChooser;
    std::optional<PopupMenuRequest> lastMenuShown;
    bool captured = false;
    int presents = 0;
    CRect lastArea;
};

// The headless window of frame, or null when it has a native one.
HeadlessWindow* headlessWindowOf(CFrame* frame);
