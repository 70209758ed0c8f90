/*
 * Hands an address to the Windows shell to open; null is ignored and failure goes unreported.
 */
#include <shellapi.h>
#include <windows.h>

#include "editor/web_page.h"

void openWebPage(const char* address) {
    if (!address) return;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.lpVerb = "open";
    info.lpFile = address;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&info);
}
