// The editor's window content: owns the views, draws them over its background
// bitmap into its pixel surface, routes mouse input to them, and redraws the
// views marked dirty on every idle call. It lives from the editor's open to
// its close; deleting it deletes every view it holds.
//
// The views are laid out in face units; the frame draws them at its content
// scale into a surface (and window) of the scaled size, and maps the window's
// pixels of mouse input back to face units (see ContentScale).
#pragma once

#include <memory>
#include <vector>

#include "gui/content_scale.h"
#include "gui/geometry.h"
#include "gui/pixel_surface.h"
#include "gui/platform/platform_window.h"
#include "gui/toolkit_types.h"

class FrameOwner;
class CBitmap;
class CDrawContext;
class CView;

class CFrame {
public:
    // systemWindow: the host's window to live in (null: headless, memory only).
    // When no window can be made in it, hasWindow answers false and the
    // frame shows nothing.
    // frameSize is in face units; the window is frameSize at scale.
    CFrame(const CRect& frameSize, void* parentWindow, FrameOwner* ownerEditor,
           ContentScale scale = ContentScale());
    ~CFrame();
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    // Takes over the caller's reference to view. Answers false (and forgets
    // the view) for null or a view already in a frame.
    bool addView(CView* view);
    // Takes view out; with withForget the frame's reference is released.
    bool removeView(CView* view, bool withForget = true);
    bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    long getNbViews() const { return (long)views.size(); }
    CView* getView(long index) const;

    // The frame keeps a reference to its background bitmap.
    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    // Draws the whole window into the surface and shows it.
    void draw();
    // Draws one view now (with what lies beneath it when it is transparent)
    // and shows its rectangle.
    void drawView(CView* view);
    // Redraws everything within area (face units).
    void invalidate(const CRect& area);
    // Window-system events, then every view marked dirty is drawn.
    void idle();

    // Mouse input from the platform layer, in window pixels (mapped to face
    // units for the views).
    void onMouseDown(CPoint where, long buttons);
    void onMouseMoved(CPoint where, long buttons);
    void onMouseUp(CPoint where, long buttons);
    // The wheel turned by distance notches over where: false when no view
    // took it, and always for a distance that is not finite.
    bool onWheel(CPoint where, float distance, long buttons);
    // The mouse went elsewhere mid-drag (capture lost): the drag ends.
    void cancelMouse();

    // Pop-up menus: a view asks, the platform answers through popupMenuClosed.
    void openPopupMenu(CView* owner, const PopupMenuRequest& request);
    void popupMenuClosed(int choice);

    // Edit gestures and idle while dragging, passed to the editor.
    void beginEdit(long index);
    void endEdit(long index);
    void doIdleStuff();

    FrameOwner* getEditor() const { return editor; }
    ContentScale getScale() const { return scale; }
    void* getSystemWindow() const { return systemWindow; }
    const CRect& getViewSize() const { return size; }
    PixelSurface& surface() { return pixels; }
    const PixelSurface& surface() const { return pixels; }
    PlatformWindow* getPlatformWindow() const { return platform.get(); }
    // False when the host's window got no window of ours.
    bool hasWindow() const { return platform != nullptr; }
    // In window pixels, as the platform gave it.
    CPoint getLastMousePosition() const { return lastMouse; }

private:
    void drawBeneath(CDrawContext& context, const CView* view, const CRect& area);
    void drawOne(CDrawContext& context, CView* view);
    void present(const CRect& area);  // area in face units
    CRect faceBounds() const { return {0, 0, size.width(), size.height()}; }
    void redrawDirty();
    void releaseMouse();  // the drag ends without a release event for the view

    CRect size;
    ContentScale scale;
    void* systemWindow;
    FrameOwner* editor;
    PixelSurface pixels;
    std::vector<CView*> views;
    CBitmap* background = nullptr;
    CView* mouseView = nullptr;  // the view being dragged
    CView* menuOwner = nullptr;  // the view whose pop-up menu is open
    CPoint lastMouse;
    std::unique_ptr<PlatformWindow> platform;
};
