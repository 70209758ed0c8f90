// The plug-ins of this build the VST3 host tests load: the VST 2.4 binary
// and the VST3 bundle. Linux: absolute paths in the build tree. Windows
// (under wine): beside the test program, found through its own path.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>

inline std::string besideProgram(const char* name) {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
    std::string utf8;
    for (wchar_t c : folder) utf8 += (char)c;  // the build folder's path is ASCII
    return utf8 + name;
}
inline std::string builtVst2Plugin() {
    return besideProgram(VORNAK_VST2_NAME);
}
inline std::string builtVst3Bundle() {
    return besideProgram("vornak.vst3");
}
#else
inline std::string builtVst2Plugin() {
    return VORNAK_VST2_PATH;
}
inline std::string builtVst3Bundle() {
    return VORNAK_VST3_BUNDLE_PATH;
}
#endif
