/*
 * Asks Windows which loaded module contains this function's own address, without raising its
 * reference count.
 */
#include "gui/platform/win32/win32_module.h"

HMODULE toolkitModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&toolkitModule), &module);
    return module;
}
