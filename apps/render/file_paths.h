// Paths in the render tool are UTF-8 strings on every system. On Windows
// the system's narrow ("ANSI") functions cannot name a file outside the
// code page, so files are opened and named through the wide (UTF-16) ones.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

std::filesystem::path pathFromUtf8(const std::string& utf8);
std::string utf8FromPath(const std::filesystem::path& path);

// std::fopen for a UTF-8 path (_wfopen on Windows).
FILE* openFileUtf8(const std::string& path, const char* mode);

// The program's arguments without its name, in UTF-8: on Windows taken
// from the UTF-16 command line, so that no argument is squeezed through
// the code page; elsewhere argv as given.
std::vector<std::string> utf8Arguments(int argc, char** argv);

#ifdef _WIN32
std::wstring widened(const std::string& utf8);
std::string narrowed(const std::wstring& wide);
// One argument quoted for a command line, so that CommandLineToArgvW and the
// C runtime's parser both read it back as it was.
std::wstring quotedArgument(const std::wstring& argument);
#endif

// Gives the file at from the name to. replace: an existing file of that
// name is replaced (atomically where the system can); otherwise the move
// fails when one exists. False with a reason.
bool moveFileTo(const std::string& from, const std::string& to, bool replace, std::string& error);
