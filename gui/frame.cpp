/*
 * Holds the views in a list ordered from back to front and composes them over the background into
 * one pixel surface, from which present shows finished areas in the window. Drawing walks the list
 * forwards, so later views cover earlier ones; mouse and wheel input walk it backwards, so the
 * front view is asked first. After input has been passed on, redrawDirty repaints the views it
 * marked. At most one view holds the mouse and one the open menu, and removal clears both pointers
 * before a view is released.
 */
#include "gui/frame.h"

#include <algorithm>
#include <cmath>

#include "gui/bitmap.h"
#include "gui/draw_context.h"
#include "gui/frame_owner.h"
#include "gui/option_menu.h"
#include "gui/view.h"

CFrame::CFrame(const CRect& frameSize, void* parentWindow, FrameOwner* ownerEditor,
               ContentScale contentScale)
    : size(frameSize),
      scale(contentScale),
      systemWindow(parentWindow),
      editor(ownerEditor),
      pixels(contentScale.toPixels(frameSize.width()), contentScale.toPixels(frameSize.height())) {
    // The surface must exist before the window does: the window shows it.
    // Without a parent the frame draws in memory; a parent that gets no
    // window leaves the frame without one (hasWindow answers false).
    platform = parentWindow ? createNativeWindow(*this, parentWindow) : createHeadlessWindow(*this);
    // With no views and no background yet, this fills the surface with black.
    draw();
}

CFrame::~CFrame() {
    // The null platform is allowed for in releaseMouse and present, so removeAll can still end a
    // drag without a window.
    platform.reset();  // no more events or menus
    removeAll(true);
    if (background) background->forget();
}

bool CFrame::addView(CView* view) {
    if (!view) return false;
    if (view->getFrame() || isChild(view)) {
        // A refusal also uses up the caller's reference; a view already in this frame lives on by
        // the list's own.
        view->forget();
        return false;
    }
    // Listed before attached runs, so isChild already answers true there.
    views.push_back(view);
    view->attached(this);
    view->setDirty();
    return true;
}

bool CFrame::removeView(CView* view, bool withForget) {
    auto it = std::find(views.begin(), views.end(), view);
    if (it == views.end()) return false;
    views.erase(it);
    if (mouseView == view) releaseMouse();
    if (menuOwner == view) menuOwner = nullptr;
    view->removed();
    if (withForget) view->forget();
    return true;
}

bool CFrame::removeAll(bool withForget) {
    // The list is emptied first, so a call back into the frame from removed cannot disturb the
    // loop.
    std::vector<CView*> old;
    old.swap(views);
    releaseMouse();
    menuOwner = nullptr;
    for (CView* view : old) {
        view->removed();
        if (withForget) view->forget();
    }
    return true;
}

bool CFrame::isChild(const CView* view) const {
    return std::find(views.begin(), views.end(), view) != views.end();
}

CView* CFrame::getView(long index) const {
    return index >= 0 && index < (long)views.size() ? views[(size_t)index] : nullptr;
}

void CFrame::setBackground(CBitmap* bitmap) {
    if (bitmap == background) return;
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
    invalidate(faceBounds());
}

// Paints what lies behind view, stopping when the list reaches it. The area's corner is also the
// bitmap offset, which pins the bitmap to the frame's origin: an area starting at (40, 20) shows
// the bitmap from (40, 20).
void CFrame::drawBeneath(CDrawContext& context, const CView* view, const CRect& area) {
    context.setClipRect(area);
    if (background)
        background->draw(&context, area, area.getTopLeft());
    else {
        context.setFillColor(kBlackCColor);
        context.fillRect(area);
    }
    for (CView* below : views) {
        if (below == view) break;
        if (below->isVisible() && below->getViewSize().rectOverlap(area)) {
            context.setClipRect(CRect(below->getViewSize()).bound(area));
            below->draw(&context);
        }
    }
    context.resetClipRect();
}

void CFrame::drawOne(CDrawContext& context, CView* view) {
    context.setClipRect(view->getViewSize());
    view->draw(&context);
    context.resetClipRect();
}

void CFrame::draw() {
    CDrawContext context(&pixels, this);
    for (CView* view : views) view->takeDirty();
    drawBeneath(context, nullptr, faceBounds());
    for (CView* view : views)
        if (view->isVisible()) drawOne(context, view);
    present(faceBounds());
}

void CFrame::drawView(CView* view) {
    if (!view || !isChild(view)) return;
    // Taken before the visibility test, so a hidden view does not stay marked.
    view->takeDirty();
    if (!view->isVisible()) return;
    CDrawContext context(&pixels, this);
    CRect area = view->getViewSize();
    area.bound(faceBounds());
    if (area.isEmpty()) return;
    // An opaque view covers its rectangle itself; under a transparent one the old pixels would
    // show through.
    if (view->getTransparency()) drawBeneath(context, view, area);
    drawOne(context, view);
    present(area);
}

void CFrame::invalidate(const CRect& requested) {
    CRect area = requested;
    // In a frame 400 wide, an area from 350 to 450 is cut to 350 to 400; one wholly outside ends
    // here.
    area.bound(faceBounds());
    if (area.isEmpty()) return;
    CDrawContext context(&pixels, this);
    drawBeneath(context, nullptr, area);
    for (CView* view : views) {
        if (!view->isVisible() || !view->getViewSize().rectOverlap(area)) continue;
        context.setClipRect(CRect(view->getViewSize()).bound(area));
        view->draw(&context);
    }
    context.resetClipRect();
    present(area);
}

void CFrame::present(const CRect& area) {
    // Without a platform window the surface is still drawn, just not shown.
    if (platform) platform->present(CRect(scale.toPixels(area)).bound(pixels.bounds()));
}

void CFrame::redrawDirty() {
    // Index loop: a view's drawing may not change the list, but be safe if a
    // listener removes views.
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i]->isDirty()) drawView(views[i]);
}

void CFrame::idle() {
    // Events come first, so views they mark are drawn in this same call.
    if (platform) platform->pumpEvents();
    redrawDirty();
}

void CFrame::onMouseDown(CPoint pixel, long buttons) {
    lastMouse = pixel;
    CPoint where = scale.toFace(pixel);
    if (mouseView) return;  // a second button while dragging changes nothing
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        CView* view = *it;
        if (!view->isVisible() || !view->getMouseEnabled() ||
            !view->getViewSize().pointInside(where))
            continue;
        const CMouseEventResult result = view->onMouseDown(where, buttons);
        if (result == kMouseEventNotHandled) continue;
        // Only this answer starts a drag; the one that needs no further events just ends the
        // search. The handler may have removed the view, hence isChild.
        if (result == kMouseEventHandled && isChild(view)) {
            mouseView = view;
            if (platform) platform->setMouseCapture(true);
        }
        break;
    }
    redrawDirty();
}

void CFrame::onMouseMoved(CPoint pixel, long buttons) {
    lastMouse = pixel;
    if (!mouseView) return;
    CPoint where = scale.toFace(pixel);
    // No hit test: the dragged view keeps getting moves outside its rectangle.
    mouseView->onMouseMoved(where, buttons);
    redrawDirty();
}

void CFrame::releaseMouse() {
    if (!mouseView) return;
    // Cleared before capture is let go, so a cancelMouse arriving from that call finds no drag to
    // end twice.
    mouseView = nullptr;
    if (platform) platform->setMouseCapture(false);
}

void CFrame::onMouseUp(CPoint pixel, long buttons) {
    lastMouse = pixel;
    CView* view = mouseView;
    if (!view) return;
    CPoint where = scale.toFace(pixel);
    releaseMouse();
    view->onMouseUp(where, buttons);
    redrawDirty();
}

void CFrame::cancelMouse() {
    // The view gets an ordinary release at the last known position, so a knob still closes its
    // edit gesture.
    if (mouseView) onMouseUp(lastMouse, 0);
}

bool CFrame::onWheel(CPoint pixel, float distance, long buttons) {
    lastMouse = pixel;
    // A distance that is no number of notches (from a host's view call)
    // turns nothing: no control may store a value made from it.
    if (!std::isfinite(distance)) return false;
    const CPoint where = scale.toFace(pixel);
    bool taken = false;
    for (auto it = views.rbegin(); it != views.rend() && !taken; ++it) {
        CView* view = *it;
        // A view that declines passes the wheel to the next one behind it, even during another
        // view's drag.
        if (view->isVisible() && view->getMouseEnabled() && view->getViewSize().pointInside(where))
            taken = view->onWheel(where, distance, buttons);
    }
    redrawDirty();
    return taken;
}

void CFrame::openPopupMenu(CView* owner, const PopupMenuRequest& request) {
    if (!platform || !isChild(owner) || menuOwner) return;
    // Set before the platform call, so an answer arriving before that call returns still finds its
    // owner. Until then further requests are ignored.
    menuOwner = owner;
    // The platform places the menu below the field's pixels in the window.
    PopupMenuRequest shown = request;
    shown.field = scale.toPixels(request.field);
    shown.scale = scale.factor();
    platform->openPopupMenu(shown);
}

void CFrame::popupMenuClosed(int choice) {
    CView* owner = menuOwner;
    // Cleared first, so handling the choice may open another menu. If the owner was removed
    // meanwhile, it is null here and the choice is dropped.
    menuOwner = nullptr;
    if (auto* menu = dynamic_cast<COptionMenu*>(owner); menu && isChild(menu))
        menu->takeMenuChoice(choice);
    redrawDirty();
}

void CFrame::beginEdit(long index) {
    // A frame without an editor ignores gestures.
    if (editor) editor->beginEdit(index);
}

void CFrame::endEdit(long index) {
    if (editor) editor->endEdit(index);
}

void CFrame::doIdleStuff() {
    if (editor) editor->doIdleStuff();
}
