#pragma once
// The plugin as a host sees it: a DLL loaded by path, its functions found by their plain names,
// as the file manager finds them. For the project's own hosts: the tests, the benchmark and the
// columns tool. The DLL stays loaded until the process ends.
#include <string>

#include "ContentPlugin.h"

namespace content {

struct LoadedPlugin {
    HMODULE module = nullptr;
    decltype(&ContentGetSupportedField) getSupportedField = nullptr;
    decltype(&ContentGetSupportedFieldFlags) getSupportedFieldFlags = nullptr;
    decltype(&ContentGetValueW) getValueW = nullptr;
    decltype(&ContentGetValue) getValue = nullptr;
    decltype(&ContentSetDefaultParams) setDefaultParams = nullptr;
    decltype(&ContentSetValueW) setValueW = nullptr;
    decltype(&ContentGetSupportedOperators) getSupportedOperators = nullptr;
    decltype(&ContentFindValueW) findValueW = nullptr;

    bool complete() const
    {
        return getSupportedField && getSupportedFieldFlags && getValueW && getValue &&
               setDefaultParams && setValueW && getSupportedOperators && findValueW;
    }
};

template <class Function>
void findExport(HMODULE module, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

inline LoadedPlugin loadPlugin(const std::wstring& path)
{
    LoadedPlugin p;
    p.module = LoadLibraryW(path.c_str());
    if (!p.module)
        return p;
    findExport(p.module, p.getSupportedField, "ContentGetSupportedField");
    findExport(p.module, p.getSupportedFieldFlags, "ContentGetSupportedFieldFlags");
    findExport(p.module, p.getValueW, "ContentGetValueW");
    findExport(p.module, p.getValue, "ContentGetValue");
    findExport(p.module, p.setDefaultParams, "ContentSetDefaultParams");
    findExport(p.module, p.setValueW, "ContentSetValueW");
    findExport(p.module, p.getSupportedOperators, "ContentGetSupportedOperators");
    findExport(p.module, p.findValueW, "ContentFindValueW");
    return p;
}

// A file in the folder of the running program.
inline std::wstring besideExecutable(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir = path;
    return dir.substr(0, dir.rfind(L'\\') + 1) + name;
}

}  // namespace content
