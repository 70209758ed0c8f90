/*
 * Carries UTF-8 paths and arguments to and from the system's own form, and opens and moves files
 * by them. On Windows the text passes through widened and narrowed around the wide system
 * functions; elsewhere the bytes are used as they are. moveFileTo has one body per system but one
 * contract: true, or false with the reason in error.
 */
#include "apps/render/file_paths.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32

std::wstring widened(const std::string& utf8) {
    // MultiByteToWideChar treats a source length of 0 as an error, so empty text is answered
    // before the call.
    if (utf8.empty()) return {};
    // The first call only measures and the second fills. With the source length given, no
    // terminating zero is counted, so the string ends up exactly as long as its text.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::wstring wide((size_t)length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), wide.data(), length);
    return wide;
}

std::string narrowed(const std::wstring& wide) {
    if (wide.empty()) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr,
                                     nullptr);
    std::string utf8((size_t)length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

std::wstring quotedArgument(const std::wstring& argument) {
    // An empty argument needs its quotes too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring text = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only in front of a quote, where the parser halves them. One
        // backslash and a quote therefore become three backslashes and a quote: two read back as
        // one, the third makes the quote literal. Before other characters the run is written as it
        // came.
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    // The closing quote comes next, so a trailing run is doubled; a folder path ending in one
    // backslash would otherwise escape that quote.
    text.append(backslashes * 2, L'\\');
    text += L'"';
    return text;
}

std::filesystem::path pathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(widened(utf8));
}

std::string utf8FromPath(const std::filesystem::path& path) {
    return narrowed(path.wstring());
}

FILE* openFileUtf8(const std::string& path, const char* mode) {
    return _wfopen(widened(path).c_str(), widened(mode).c_str());
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(narrowed(wide[i]));
    // The pointers and their strings share one block, so it is freed once, after the last argument
    // has been copied.
    LocalFree(wide);
    return arguments;
}

bool moveFileTo(const std::string& from, const std::string& to, bool replace, std::string& error) {
    if (MoveFileExW(widened(from).c_str(), widened(to).c_str(),
                    replace ? MOVEFILE_REPLACE_EXISTING : 0))
        return true;
    DWORD code = GetLastError();
    error = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
                ? std::string("it exists")
                : std::system_category().message((int)code);
    return false;
}

#else

std::filesystem::path pathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

std::string utf8FromPath(const std::filesystem::path& path) {
    return path.string();
}

FILE* openFileUtf8(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    // The first entry, the program's name, is left out; argc must be at least 1 for the range to
    // be valid.
    return std::vector<std::string>(argv + 1, argv + argc);
}

#endif

#ifndef _WIN32

bool moveFileTo(const std::string& from, const std::string& to, bool replace, std::string& error) {
    if (replace) {
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
        error = std::strerror(errno);
        return false;
    }
    // A second name that fails when the name is taken, then the first one
    // goes: no moment in which an existing file could be replaced.
    if (link(from.c_str(), to.c_str()) == 0) {
        std::remove(from.c_str());
        return true;
    }
    // Only a taken name settles the matter here. Other failures go on to the rename below, which
    // reports its own reason: with from absent, link and rename both fail.
    if (errno == EEXIST) {
        error = "it exists";
        return false;
    }
    // File systems without hard links: checked, then renamed.
    std::error_code ignored;
    if (std::filesystem::exists(to, ignored)) {
        error = "it exists";
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    error = std::strerror(errno);
    return false;
}

#endif
