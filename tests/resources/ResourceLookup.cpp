#include "ResourceLookup.h"

bool executableHasResource(LPCWSTR type, int id)
{
    return FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), type) != nullptr;
}
