// The frame's child window on Windows: created inside the host's HWND, painted
// by copying the frame's surface (a 32-bit top-down DIB) to the screen, with
// mouse capture while a control is dragged and TrackPopupMenu for menus.
#include <windows.h>
#include <windowsx.h>

#include <string>

#include "gui/frame.h"
#include "gui/platform/platform_window.h"
#include "gui/platform/win32/win32_module.h"
#include "gui/toolkit_types.h"

namespace {

const char kClassName[] = "VornakToolkitFrame";
// Counts the live Win32Window objects: the first registers the window class and the last
// unregisters it. An object whose window failed to open counts too, since its destructor still
// runs.
int registeredWindows = 0;

// Mouse messages carry the button, Shift and Control state in wParam but not Alt, so Alt comes
// from GetKeyState, whose result is negative while the key is down.
long buttonsFrom(WPARAM wParam) {
    long buttons = 0;
    if (wParam & MK_LBUTTON) buttons |= kLButton;
    if (wParam & MK_MBUTTON) buttons |= kMButton;
    if (wParam & MK_RBUTTON) buttons |= kRButton;
    if (wParam & MK_SHIFT) buttons |= kShift;
    if (wParam & MK_CONTROL) buttons |= kControl;
    if (GetKeyState(VK_MENU) < 0) buttons |= kAlt;
    return buttons;
}

// Windows calls windowProc, which finds the object through the pointer stored in the window's user
// data and passes the message to handle; handle turns input into calls on the frame.
class Win32Window : public PlatformWindow {
public:
    Win32Window(CFrame& owner, HWND parent) : frame(owner) {
        HINSTANCE module = toolkitModule();
        if (registeredWindows++ == 0) {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof(wc);
            // Without CS_DBLCLKS the window would receive no WM_LBUTTONDBLCLK, only a second
            // WM_LBUTTONDOWN.
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = &Win32Window::windowProc;
            wc.hInstance = module;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = kClassName;
            RegisterClassExA(&wc);
        }
        // The window has the surface's size: the face at the frame's scale.
        const PixelSurface& surface = frame.surface();
        bitmapInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bitmapInfo.bmiHeader.biWidth = frame.surface().width();
        bitmapInfo.bmiHeader.biHeight = -frame.surface().height();  // top-down
        bitmapInfo.bmiHeader.biPlanes = 1;
        bitmapInfo.bmiHeader.biBitCount = 32;
        bitmapInfo.bmiHeader.biCompression = BI_RGB;
        // Passing this lets windowProc attach the object while the window is still being created.
        // Messages arrive before this call returns, so bitmapInfo is filled first.
        hwnd = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                               surface.width(), surface.height(), parent, nullptr, module, this);
    }

    ~Win32Window() override {
        if (hwnd) {
            // DestroyWindow sends messages synchronously; with the user data cleared they go to
            // DefWindowProcA instead of to an object being destroyed.
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            DestroyWindow(hwnd);
        }
        if (--registeredWindows == 0) UnregisterClassA(kClassName, toolkitModule());
    }

    bool isValid() const { return hwnd != nullptr; }

    void present(const CRect& area) override {
        if (!hwnd) return;
        HDC dc = GetDC(hwnd);
        if (!dc) return;
        // blit copies the whole surface; the clip limits what reaches the screen to area, its
        // right and bottom edges excluded.
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        blit(dc);
        ReleaseDC(hwnd, dc);
    }

    void setMouseCapture(bool capture) override {
        if (!hwnd) return;
        // Releasing is limited to a capture this window holds, so another window's capture is left
        // alone. ReleaseCapture itself sends WM_CAPTURECHANGED, so frame.cancelMouse also runs on
        // a release from here.
        if (capture)
            SetCapture(hwnd);
        else if (GetCapture() == hwnd)
            ReleaseCapture();
    }

    void openPopupMenu(const PopupMenuRequest& request) override {
        HMENU menu = CreatePopupMenu();
        int choice = -1;
        if (menu && hwnd) {
            for (size_t i = 0; i < request.entries.size(); ++i) {
                const PopupMenuEntry& entry = request.entries[i];
                // '&' marks a mnemonic in menu texts; the entry means it literally.
                std::string text;
                for (char c : entry.text) {
                    text += c;
                    if (c == '&') text += '&';
                }
                UINT flags = MF_STRING;
                if (entry.checked) flags |= MF_CHECKED;
                if (entry.startsColumn) flags |= MF_MENUBARBREAK;
                // Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen: picking
                // the third entry returns 3 and gives choice 2, while a dismissed menu gives -1.
                AppendMenuA(menu, flags, (UINT_PTR)(i + 1), text.c_str());
            }
            POINT where{request.field.left, request.field.bottom};
            ClientToScreen(hwnd, &where);
            const int chosen = (int)TrackPopupMenu(
                menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON,
                where.x, where.y, 0, hwnd, nullptr);
            choice = chosen - 1;
        }
        if (menu) DestroyMenu(menu);
        // Reached on every path, so the frame hears of the end even if the menu could not be
        // created; choice is then -1.
        frame.popupMenuClosed(choice);
    }

private:
    void blit(HDC dc) {
        const PixelSurface& s = frame.surface();
        SetDIBitsToDevice(dc, 0, 0, (DWORD)s.width(), (DWORD)s.height(), 0, 0, 0, (UINT)s.height(),
                          s.data(), &bitmapInfo, DIB_RGB_COLORS);
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
        const CPoint where(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                if (dc) blit(dc);
                EndPaint(hwnd, &ps);
                return 0;
            }
            case WM_ERASEBKGND:
                return 1;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
                frame.onMouseDown(
                    where,
                    buttonsFrom(wParam) | (message == WM_LBUTTONDBLCLK ? (long)kDoubleClick : 0L));
                return 0;
            case WM_MOUSEMOVE:
                frame.onMouseMoved(where, buttonsFrom(wParam));
                return 0;
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            case WM_MBUTTONUP:
                frame.onMouseUp(where, buttonsFrom(wParam));
                return 0;
            case WM_CAPTURECHANGED:
                // lParam names the window gaining the capture; if it is another one or none, the
                // drag can't continue here.
                if ((HWND)lParam != hwnd) frame.cancelMouse();
                return 0;
            case WM_MOUSEWHEEL: {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // Wheel messages give screen coordinates, unlike the other mouse messages handled
                // here, so where can't be used.
                ScreenToClient(hwnd, &p);
                // WHEEL_DELTA is 120: a delta of -240 gives -2 notches, and a fine wheel's 60
                // gives 0.5.
                const float notches = (float)GET_WHEEL_DELTA_WPARAM(wParam) / (float)WHEEL_DELTA;
                frame.onWheel(CPoint(p.x, p.y), notches, buttonsFrom(GET_KEYSTATE_WPARAM(wParam)));
                return 0;
            }
            default:
                return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    }

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // WM_NCCREATE carries the pointer given to CreateWindowExA. hwnd is stored here because
        // handle needs it before the constructor's assignment happens.
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            auto* self = static_cast<Win32Window*>(create->lpCreateParams);
            self->hwnd = hwnd;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        return self ? self->handle(message, wParam, lParam)
                    : DefWindowProcA(hwnd, message, wParam, lParam);
    }

    CFrame& frame;
    HWND hwnd = nullptr;
    BITMAPINFO bitmapInfo{};
};

}  // namespace

std::unique_ptr<PlatformWindow> createNativeWindow(CFrame& frame, void* parent) {
    auto window = std::make_unique<Win32Window>(frame, static_cast<HWND>(parent));
    if (!window->isValid()) return nullptr;
    return window;
}
