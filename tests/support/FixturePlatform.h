#pragma once
// The system's platform, but with the arguments and the executable that a test chooses, so the real
// dialog runs in the test's process over fixture files and a recent_tags.ini of the test's own.
#include "tagstore/TagStore.h"

#include <string>
#include <vector>

class FixturePlatform : public tagstore::Win32TagPlatform {
public:
    std::vector<std::wstring> commandLineArguments() override
    {
        std::vector<std::wstring> all{exePath};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
    }
    std::wstring executablePath() override { return exePath; }

    std::vector<std::wstring> arguments;
    std::wstring exePath;
};
