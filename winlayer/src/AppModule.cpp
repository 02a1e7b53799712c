#include "winlayer/AppModule.h"

namespace winlayer {

namespace {
HINSTANCE currentInstance = nullptr;
}

void CAppModule::init(HINSTANCE instance) noexcept
{
    handle = instance != nullptr ? instance : GetModuleHandleW(nullptr);
    currentInstance = handle;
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
