// Prints the time of reading the "Tags" field of N files (10,000 by default) through the plugin, as
// a file manager does for every file it lists, beside the bare Win32 reads of the same streams
// (CreateFileW, ReadFile, CloseHandle), and their ratio: once for files with tags and once for
// files without a stream, where the bare read is the failed open. Every result is checked.
// Several alternating rounds; the best of each is printed, the rest is noise of the system's
// caches.
//   plugin_bench.exe [files]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

// One set of files: each with its stream's text, or without a stream.
struct FileSet {
    std::vector<std::wstring> files;
    std::vector<std::wstring> streams;
    std::vector<std::optional<std::string>> texts;
    std::vector<std::wstring> shown;  // what the plugin must answer for a text (ASCII here)
};

struct Figures {
    double bare = 1e9;
    double plugin = 1e9;
    int wrong = 0;
};

bool makeFiles(const std::wstring& dir, int count, bool tagged, FileSet& set)
{
    CreateDirectoryW(dir.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        set.files.push_back(dir + L"\\file" + std::to_wstring(i) + L".txt");
        set.streams.push_back(streamOf(set.files.back()));
        if (!writeFile(set.files.back(), "content"))
            return false;
        if (!tagged) {
            set.texts.emplace_back();
            set.shown.emplace_back();
            continue;
        }
        const std::string text = tagText(i);
        set.texts.push_back(text);
        set.shown.emplace_back(text.begin(), text.end());
        if (!writeFile(set.streams.back(), text))
            return false;
    }
    return true;
}

void removeFiles(const std::wstring& dir, const FileSet& set)
{
    for (std::size_t i = 0; i < set.files.size(); ++i) {
        DeleteFileW(set.streams[i].c_str());
        DeleteFileW(set.files[i].c_str());
    }
    RemoveDirectoryW(dir.c_str());
}

// Alternating rounds of the bare reads and the plugin's, each checked.
Figures measure(const content::LoadedPlugin& plugin, const FileSet& set)
{
    Figures figures;
    std::string bytes;
    wchar_t value[1024];
    const std::size_t count = set.files.size();
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < count; ++i) {
            const bool read = bareRead(set.streams[i], bytes);
            if (set.texts[i] ? !read || bytes != *set.texts[i]
                             : read || GetLastError() != ERROR_FILE_NOT_FOUND)
                ++figures.wrong;
        }
        figures.bare = std::min(figures.bare, seconds(std::chrono::steady_clock::now() - start));

        start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < count; ++i) {
            std::wstring name = set.files[i];
            const int type = plugin.getValueW(name.data(), 0, 0, value, sizeof value, 0);
            if (set.texts[i] ? type != content::ft_stringw || set.shown[i] != value
                             : type != content::ft_fieldempty)
                ++figures.wrong;
        }
        figures.plugin =
            std::min(figures.plugin, seconds(std::chrono::steady_clock::now() - start));
    }
    return figures;
}

void print(const char* what, const Figures& f, std::size_t count)
{
    std::printf("%zu %s\n", count, what);
    std::printf(
        "  bare stream reads (CreateFileW, ReadFile, CloseHandle): %8.3f s  %6.1f us/file\n",
        f.bare, f.bare * 1e6 / double(count));
    std::printf(
        "  \"Tags\" through the plugin (ContentGetValueW):          %8.3f s  %6.1f us/file\n",
        f.plugin, f.plugin * 1e6 / double(count));
    std::printf("  plugin / bare: %.2f (goal: at most 1.20); wrong results: %d\n",
                f.plugin / f.bare, f.wrong);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? _wtoi(argv[1]) : 10000;
    // Under Wine a stream that is not there costs a scan of its whole directory (about 3.7 ms in
    // one of 10,000 files), so the second set is smaller.
    const int untaggedCount = std::max(1, count / 10);
    const content::LoadedPlugin plugin =
        content::loadPlugin(content::besideExecutable(L"pelloran.wdx64"));
    if (!plugin.getValueW) {
        std::fprintf(stderr, "cannot load pelloran.wdx64 beside the program\n");
        return 1;
    }

    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring base =
        std::wstring(temp) + L"pelloran-plugin-bench-" + std::to_wstring(GetCurrentProcessId());
    FileSet tagged, untagged;
    if (!makeFiles(base + L"-tagged", count, true, tagged) ||
        !makeFiles(base + L"-untagged", untaggedCount, false, untagged)) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    const Figures withTags = measure(plugin, tagged);
    const Figures withoutTags = measure(plugin, untagged);
    removeFiles(base + L"-tagged", tagged);
    removeFiles(base + L"-untagged", untagged);

    std::printf("best of %d rounds\n", rounds);
    print("Files with tags, one folder:", withTags, tagged.files.size());
    print("Files without a stream (most of a file manager's panel), one folder:", withoutTags,
          untagged.files.size());
    return withTags.wrong == 0 && withoutTags.wrong == 0 ? 0 : 1;
}
