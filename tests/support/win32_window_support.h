// Win32 helpers for the tests that drive real windows under wine: the
// host's window and message loop, the driving script's handshake files,
// synthesized absolute mouse input and the pixels the screen shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gui/pixel_surface.h"
#include "gui/platform/headless/png_writer.h"
#include "tests/support/pixel_compare.h"

inline bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Moves the cursor to a point of the window's client area and sends one
// absolute mouse input there with the given button flags.
inline void sendMouseAt(HWND window, POINT p, DWORD flags) {
    POINT screen = p;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (LONG)(screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = (LONG)(screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &input, sizeof(input));
}

// Messages dispatched and idle called every 10 ms, as a host's loop does,
// for milliseconds.
template <class Idle>
void pumpMessages(int milliseconds, Idle&& idle) {
    const DWORD end = GetTickCount() + (DWORD)milliseconds;
    while ((LONG)(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        idle();
        Sleep(10);
    }
}

// A mouse input at a point of the window, then 60 ms of the host's loop
// (pump(milliseconds)) for the window to take it.
template <class Pump>
void mouseAt(HWND window, POINT p, DWORD flags, Pump&& pump) {
    sendMouseAt(window, p, flags);
    pump(60);
}

// The cursor to the press point, the left button down there, moves with
// the button held at firstY, firstY - step, ... down to lastY, the button
// up at lastY; each input followed by the host's loop.
template <class Pump>
void mouseDragUp(HWND window, POINT press, int firstY, int lastY, int step, Pump&& pump) {
    mouseAt(window, press, 0, pump);
    mouseAt(window, press, MOUSEEVENTF_LEFTDOWN, pump);
    for (int y = firstY; y >= lastY; y -= step) mouseAt(window, POINT{press.x, y}, 0, pump);
    mouseAt(window, POINT{press.x, lastY}, MOUSEEVENTF_LEFTUP, pump);
}

// A visible top-level window of a class of its own whose client area is
// width x height, as a host gives the editor for a parent; null when it
// cannot be made.
inline HWND makeHostWindow(const char* className, const char* title, int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowA(className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

// What the screen shows of the window's client area, read through GDI.
inline bool capture(HWND window, int width, int height, PixelSurface& out) {
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap && bits;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != 0;
        SelectObject(memory, old);
        const auto* pixels = static_cast<const uint32_t*>(bits);
        for (int y = 0; ok && y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.setPixel(x, y, 0xFF000000u | (pixels[y * width + x] & 0xFFFFFF));
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return ok;
}

// How many pixels of what the window shows differ from expected (of the
// window's size), or -1 when it cannot be captured; the capture is written
// to pngPath.
inline int shownDifferences(HWND window, const PixelSurface& expected, const std::string& pngPath) {
    PixelSurface shown(expected.width(), expected.height());
    if (!capture(window, expected.width(), expected.height(), shown)) return -1;
    writePng(shown, pngPath);
    return countDifferences(shown, expected);
}

// The handshake with the driving script: <dir>/ready holds the screen
// position and size of the editor's window (the script crops its
// screenshot there); the host's loop runs until the script writes
// <dir>/shot-done (30 s at the most), then brings the host's window to the
// front for the input that follows.
template <class Pump>
void awaitScreenshot(const std::string& dir, HWND window, HWND child, int width, int height,
                     Pump&& pump) {
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    if (FILE* f = std::fopen((dir + "/ready").c_str(), "w")) {
        std::fprintf(f, "%ld %ld %d %d\n", origin.x, origin.y, width, height);
        std::fclose(f);
    }
    for (int i = 0; i < 600 && !fileExists(dir + "/shot-done"); ++i) pump(50);
    SetForegroundWindow(window);
    pump(200);
}
