// This program is built into a directory deeper than MAX_PATH (see CMakeLists.txt): the executable
// path must come whole, or recent_tags.ini would land in some parent directory.
#include <gtest/gtest.h>

#include <windows.h>

#include "tagstore/TagStore.h"

using namespace tagstore;

namespace {

TEST(LongExecutablePath, IsReadWhole)
{
    Win32TagPlatform platform;
    std::wstring exe = platform.executablePath();
    wchar_t classic[MAX_PATH];
    DWORD cut = GetModuleFileNameW(nullptr, classic, MAX_PATH);
    ASSERT_EQ(cut, static_cast<DWORD>(MAX_PATH))
        << "the build directory is not deep enough for this test";
    EXPECT_GT(exe.size(), static_cast<std::size_t>(MAX_PATH));
    const std::wstring name = L"\\tagstore_long_exe_test.exe";
    ASSERT_GT(exe.size(), name.size());
    EXPECT_EQ(exe.substr(exe.size() - name.size()), name);
    FileTime time{};
    EXPECT_EQ(platform.getLastWriteTime(exe, time), FileStatus::ok);

    TagStore store(platform);
    store.load();
    EXPECT_EQ(store.exeDir, exe.substr(0, exe.size() - name.size()));
    store.commit();
    std::wstring recent = extendedPath(store.recentTagsPath());
    EXPECT_NE(GetFileAttributesW(recent.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(recent.c_str());
}

}  // namespace
