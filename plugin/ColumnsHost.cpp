// A small host for trying the plugin without a file manager: it loads pelloran.wdx64 from beside
// itself, as a file manager would, and prints one line per file with what the columns show, or sets
// the "Tags" field as the "Change attributes" dialog does, or runs the plugin's own search.
//   pelloran_columns.exe FILE...                   the columns of each file
//   pelloran_columns.exe --set TEXT FILE...        sets "Tags" of each file to TEXT
//   pelloran_columns.exe --has|--hasnot TEXT FILE...  prints the files the search finds
// Output is UTF-8.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "LoadedPlugin.h"

namespace {

void print(const std::wstring& text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), bytes, nullptr,
                        nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

std::wstring fileName(const std::wstring& path)
{
    return path.substr(path.find_last_of(L"\\/") + 1);
}

// A cell as a file manager shows it: the text, the number, or nothing.
std::wstring cell(const content::LoadedPlugin& plugin, std::wstring path, int field)
{
    wchar_t value[1024];
    const int type = plugin.getValueW(path.data(), field, 0, value, sizeof value, 0);
    if (type == content::ft_stringw)
        return L"\"" + std::wstring(value) + L"\"";
    if (type == content::ft_numeric_32) {
        std::int32_t number = 0;
        std::memcpy(&number, value, sizeof number);
        return std::to_wstring(number);
    }
    if (type == content::ft_fieldempty)
        return L"(empty)";
    return L"(error " + std::to_wstring(type) + L")";
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const content::LoadedPlugin plugin =
        content::loadPlugin(content::besideExecutable(L"pelloran.wdx64"));
    if (!plugin.complete()) {
        std::fprintf(stderr, "cannot load pelloran.wdx64 beside the program\n");
        return 1;
    }
    int first = 1;
    const std::wstring command = argc > 1 ? argv[1] : L"";
    const bool setting = command == L"--set";
    const bool searching = command == L"--has" || command == L"--hasnot";
    std::wstring text;
    if (setting || searching) {
        if (argc < 3)
            return 2;
        text = argv[2];
        first = 3;
    }
    int failures = 0;
    for (int i = first; i < argc; ++i) {
        std::wstring path = argv[i];
        if (setting) {
            if (plugin.setValueW(path.data(), 0, 0, content::ft_stringw, text.data(), 3) !=
                content::ft_setsuccess) {
                print(fileName(path) + L": cannot set its tags\n");
                ++failures;
            }
        } else if (searching) {
            const std::string ansi(text.begin(), text.end());
            content::StringSearchValue value{ansi.c_str(), text.c_str(), FALSE};
            const int operation = command == L"--has" ? 0 : 1;
            if (plugin.findValueW(path.data(), 0, 0, operation, content::ft_stringw, 0, &value) ==
                content::ft_found)
                print(fileName(path) + L"\n");
        } else {
            print(fileName(path) + L"\n    Tags: " + cell(plugin, path, 0) + L"\n    Tag count: " +
                  cell(plugin, path, 1) + L"\n    Tag names: " + cell(plugin, path, 2) + L"\n");
        }
    }
    if (setting)
        plugin.setValueW(nullptr, -1, 0, 0, nullptr, 0);
    return failures == 0 ? 0 : 1;
}
