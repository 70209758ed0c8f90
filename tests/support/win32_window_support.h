// Win32 helpers for the tests that drive real windows under wine: the
// driving script's handshake files and synthesized absolute mouse input.
#pragma once

#include <windows.h>

#include <string>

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
