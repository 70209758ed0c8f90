// Base of everything the frame shows: a rectangle of the window that draws
// itself and may take mouse input. Views are reference counted; the frame owns
// the views added to it and forgets them when it is deleted.
//
// The dirty flag may be set from any thread (an effect's parameter change can
// arrive on the audio thread); the frame clears and acts on it on the
// user-interface thread, the only one that draws.
#pragma once

#include <atomic>

#include "gui/geometry.h"
#include "gui/reference_counter.h"
#include "gui/toolkit_types.h"

class CBitmap;
class CDrawContext;
class CFrame;

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& viewSize);
    ~CView() override;

    // Draws the background bitmap (if any) over the view's rectangle.
    virtual void draw(CDrawContext* context);

    // Mouse input in window coordinates. A view that answers kMouseEventHandled
    // to onMouseDown receives the moves and the release until the button goes up.
    virtual CMouseEventResult onMouseDown(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const long& buttons);
    virtual bool onWheel(const CPoint& where, float distance, const long& buttons);

    // Marks the view for redrawing at the frame's next idle call. Safe from any
    // thread: release order, so the frame that sees the mark also sees the
    // values stored before it.
    virtual void setDirty(bool value = true);
    virtual bool isDirty() const { return dirty.load(std::memory_order_relaxed); }
    // Clears the mark and tells whether it was set (the frame, before drawing).
    bool takeDirty() { return dirty.exchange(false, std::memory_order_acquire); }

    // Draws the view straight away instead of at the next idle call.
    void redraw();

    virtual void setViewSize(const CRect& rect);
    const CRect& getViewSize() const { return size; }
    void getViewSize(CRect& rect) const { rect = size; }
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }

    // Transparent views get the frame's background redrawn beneath them first.
    void setTransparency(bool value) { transparencyEnabled = value; }
    bool getTransparency() const { return transparencyEnabled; }
    void setMouseEnabled(bool value) { mouseEnabled = value; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setVisible(bool value);
    bool isVisible() const { return visible; }

    // The view keeps a reference to its background bitmap.
    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return pBackground; }

    CFrame* getFrame() const { return pParentFrame; }
    // Called by the frame when the view is added to or removed from it.
    virtual void attached(CFrame* frame) { pParentFrame = frame; }
    virtual void removed() { pParentFrame = nullptr; }

protected:
    CRect size;
    CFrame* pParentFrame = nullptr;
    CBitmap* pBackground = nullptr;

private:
    std::atomic<bool> dirty{false};
    bool mouseEnabled = true;
    bool transparencyEnabled = false;
    bool visible = true;
};
