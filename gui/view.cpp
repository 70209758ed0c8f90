/*
 * Supplies the default view behaviour: it paints the background bitmap, declines input, and passes
 * changes on either through the dirty flag or directly to the parent frame.
 */
#include "gui/view.h"

#include "gui/bitmap.h"
#include "gui/draw_context.h"
#include "gui/frame.h"

CView::CView(const CRect& viewSize) : size(viewSize) {}

CView::~CView() {
    if (pBackground) pBackground->forget();
}

void CView::draw(CDrawContext* context) {
    if (!pBackground) return;
    if (transparencyEnabled)
        pBackground->drawTransparent(context, size);
    else
        pBackground->draw(context, size);
}

CMouseEventResult CView::onMouseDown(CPoint&, const long&) {
    return kMouseEventNotHandled;
}
CMouseEventResult CView::onMouseUp(CPoint&, const long&) {
    return kMouseEventNotHandled;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const long&) {
    return kMouseEventNotHandled;
}
bool CView::onWheel(const CPoint&, float, const long&) {
    return false;
}

void CView::setDirty(bool value) {
    // Setting the mark publishes earlier writes to the thread that takes it; clearing publishes
    // nothing, so relaxed order is enough.
    if (value)
        dirty.store(true, std::memory_order_release);
    else
        dirty.store(false, std::memory_order_relaxed);
}

void CView::redraw() {
    if (pParentFrame) pParentFrame->drawView(this);
}

void CView::setViewSize(const CRect& rect) {
    size = rect;
    setDirty();
}

void CView::setVisible(bool value) {
    if (visible == value) return;
    visible = value;
    // Hiding has to bring back what lies beneath, so the area is invalidated instead of this view
    // being marked dirty.
    if (pParentFrame) pParentFrame->invalidate(size);
}

void CView::setBackground(CBitmap* bitmap) {
    if (bitmap == pBackground) return;
    // The new reference is taken before the old one is dropped; the caller keeps its own. Null
    // leaves the view without a background.
    if (bitmap) bitmap->remember();
    if (pBackground) pBackground->forget();
    pBackground = bitmap;
    setDirty();
}
