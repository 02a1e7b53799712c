/*
 * Keeps one shared instance handle for moduleInstance(), which falls back to the executable's
 * module while none is set.
 */
#include "winlayer/AppModule.h"

namespace winlayer {

namespace {
HINSTANCE currentInstance = nullptr;
}

bool CAppModule::init(HINSTANCE instance) noexcept
{
    handle = instance != nullptr ? instance : GetModuleHandleW(nullptr);
    currentInstance = handle;
    return true;
}

void CAppModule::term() noexcept
{
    // Leaves a different handle set by a later init in place.
    if (currentInstance == handle)
        currentInstance = nullptr;
    handle = nullptr;
}

HINSTANCE moduleInstance() noexcept
{
    return currentInstance != nullptr ? currentInstance : GetModuleHandleW(nullptr);
}

}  // namespace winlayer
