// Prints the time per file of loading and committing a file set of N files with a few tags each
// and 5,000 known tags, beside a bare loop doing the same system calls without the tag store.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tagstore/TagStore.h"

namespace {

#ifdef _WIN32
using SystemPlatform = Win32TagPlatform;
std::wstring widePath(const std::filesystem::path& path) { return path.wstring(); }
#else
class SystemPlatform : public PosixTagPlatform {
public:
    SystemPlatform() : PosixTagPlatform(std::vector<std::wstring>{}) {}
};
std::wstring widePath(const std::filesystem::path& path) { return posixWidePath(path.string()); }
#endif

class BenchPlatform : public SystemPlatform {
public:
    std::vector<std::wstring> commandLineArguments() override { return arguments; }
    std::wstring executablePath() override { return exe; }

    std::vector<std::wstring> arguments;
    std::wstring exe;
};

constexpr int knownTags = 5000;

// prefix followed by the number; appended piecewise, which keeps GCC 12's -Wrestrict quiet.
std::string numbered(const char* prefix, int i)
{
    std::string text = prefix;
    text += std::to_string(i);
    return text;
}

std::string fileText(int i)
{
    std::string text = numbered("all g", i % 10);
    text += numbered(" due:d", i % 5);
    text += numbered(" f", i);
    return text;
}

std::string knownTagsText()
{
    std::string text;
    for (int i = 0; i < knownTags; ++i)
        text += numbered("r", i) + "\r\n";
    return text;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct Figures {
    double load = 1e30;
    double commit = 1e30;
    double floor = 1e30;
};

void storeRun(BenchPlatform& platform, Figures& figures)
{
    auto start = std::chrono::steady_clock::now();
    TagStore store(platform);
    store.load();
    auto loaded = std::chrono::steady_clock::now();
    store.commit();
    auto committed = std::chrono::steady_clock::now();
    figures.load = std::min(figures.load, seconds(loaded - start));
    figures.commit = std::min(figures.commit, seconds(committed - loaded));
}

// The same system calls as a load and commit: existence, time, stream read; then time, stream
// write, time set; the known-tags file read and written once.
void floorRun(BenchPlatform& platform, const std::wstring& recent, Figures& figures)
{
    auto start = std::chrono::steady_clock::now();
    std::vector<std::wstring> arguments = platform.commandLineArguments();
    std::vector<std::string> texts(arguments.size());
    std::vector<FileTime> times(arguments.size());
    std::string known;
    platform.readFile(recent, known);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        platform.exists(arguments[i]);
        platform.getLastWriteTime(arguments[i], times[i]);
        platform.readTagStream(arguments[i], texts[i]);
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        platform.getLastWriteTime(arguments[i], times[i]);
        writeTagText(platform, arguments[i], texts[i]);
        platform.setLastWriteTime(arguments[i], times[i]);
    }
    platform.replaceFile(recent, known);
    figures.floor = std::min(figures.floor, seconds(std::chrono::steady_clock::now() - start));
}

void measure(int n)
{
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / numbered("tagstore-bench-", n);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    BenchPlatform platform;
    platform.exe = widePath(dir / "pelloran.exe");
    std::wstring recent = widePath(dir / "recent_tags.ini");
    platform.replaceFile(recent, knownTagsText());
    platform.arguments.push_back(platform.exe);
    for (int i = 0; i < n; ++i) {
        std::wstring path = widePath(dir / (numbered("file", i) + ".txt"));
        platform.replaceFile(path, "content");
        writeTagText(platform, path, fileText(i));
        platform.arguments.push_back(path);
    }

    Figures figures;
    for (int round = 0; round < 4; ++round) {
        storeRun(platform, figures);
        floorRun(platform, recent, figures);
    }
    double perFile = 1e6 / n;
    double total = figures.load + figures.commit;
    std::printf(
        "N = %6d   load %8.2f us/file   commit %8.2f us/file   total %8.2f us/file   "
        "floor %8.2f us/file   total/floor %.2f\n",
        n, figures.load * perFile, figures.commit * perFile, total * perFile,
        figures.floor * perFile, total / figures.floor);
    std::filesystem::remove_all(dir);
}

}  // namespace

int main()
{
    std::printf("Tag store load + commit, %d known tags, 4 tags per file, best of 4 rounds\n",
                knownTags);
    for (int n : {1000, 10000})
        measure(n);
    return 0;
}
