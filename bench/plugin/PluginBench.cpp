// Prints the time of reading the "Tags" field of N files (10,000 by default) through the plugin, as
// a file manager does for every file it lists, beside the bare Win32 reads of the same streams
// (CreateFileW, ReadFile, CloseHandle), and their ratio. Both results are checked against the
// texts written. Several alternating rounds; the best of each is printed, the rest is noise of the
// system's caches.
//   plugin_bench.exe [files]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoadedPlugin.h"

namespace {

constexpr int rounds = 5;

std::wstring streamOf(const std::wstring& file) { return L"\\\\?\\" + file + L":Tags"; }

bool writeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// Appended piecewise, which keeps GCC 12's warnings about temporaries quiet.
std::string tagText(int i)
{
    std::string text = "urgent project:apollo due=friday n";
    text += std::to_string(i);
    text += " g";
    text += std::to_string(i % 7);
    return text;
}

// The floor: open the stream, read it, close it.
bool bareRead(const std::wstring& stream, std::string& bytes)
{
    HANDLE file = CreateFileW(stream.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD got = 0;
    const BOOL ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(file);
    bytes.assign(buffer, ok ? got : 0);
    return ok != FALSE;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? _wtoi(argv[1]) : 10000;
    const content::LoadedPlugin plugin =
        content::loadPlugin(content::besideExecutable(L"pelloran.wdx64"));
    const auto getValue = plugin.getValueW;
    if (!getValue) {
        std::fprintf(stderr, "cannot load pelloran.wdx64 beside the program\n");
        return 1;
    }

    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir =
        std::wstring(temp) + L"pelloran-plugin-bench-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    std::vector<std::wstring> files, streams, wideTexts;
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(tagText(i));
        wideTexts.emplace_back(texts.back().begin(), texts.back().end());
        files.push_back(dir + L"\\file" + std::to_wstring(i) + L".txt");
        streams.push_back(streamOf(files.back()));
        if (!writeFile(files.back(), "content") || !writeFile(streams.back(), texts.back())) {
            std::fprintf(stderr, "cannot write the files\n");
            return 1;
        }
    }

    double bestBare = 1e9, bestPlugin = 1e9;
    int wrong = 0;
    std::string bytes;
    wchar_t value[1024];
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            if (!bareRead(streams[i], bytes) || bytes != texts[i])
                ++wrong;
        bestBare = std::min(bestBare, seconds(std::chrono::steady_clock::now() - start));

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            const int type = getValue(files[i].data(), 0, 0, value, sizeof value, 0);
            if (type != content::ft_stringw || wideTexts[i] != value)
                ++wrong;
        }
        bestPlugin = std::min(bestPlugin, seconds(std::chrono::steady_clock::now() - start));
    }

    for (int i = 0; i < count; ++i) {
        DeleteFileW(streams[i].c_str());
        DeleteFileW(files[i].c_str());
    }
    RemoveDirectoryW(dir.c_str());

    std::printf("%d files, best of %d rounds\n", count, rounds);
    std::printf(
        "  bare stream reads (CreateFileW, ReadFile, CloseHandle): %8.3f s  %6.1f us/file\n",
        bestBare, bestBare * 1e6 / count);
    std::printf(
        "  \"Tags\" through the plugin (ContentGetValueW):          %8.3f s  %6.1f us/file\n",
        bestPlugin, bestPlugin * 1e6 / count);
    std::printf("  plugin / bare: %.2f (goal: at most 1.20)\n", bestPlugin / bestBare);
    std::printf("  wrong results: %d\n", wrong);
    return wrong == 0 ? 0 : 1;
}
