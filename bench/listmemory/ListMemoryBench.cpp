// Figures, not a test: the process memory that rows of texts take in the list (CListCtrlData, no
// window), filled as a program does it (addItem, then setItemText for the other cells), for
// 1,000,000 rows of 28 and of 3 columns unless the command line names others (ROWSxCOLUMNS ...).
// Printed: the process's growth, the bytes the list counts for its rows, the bytes of the texts
// themselves (wchar_t: 2 bytes under Windows, 4 natively) and what a cell costs beyond its text.
// The rows are read back and counted before the figures are printed.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "listctrl/ListCtrlData.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <unistd.h>
#endif

using namespace listctrl;

namespace {

// Bytes the process holds: the working set under Windows (Wine reports no private bytes), the
// resident set natively.
size_t processBytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(),
                              reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof(counters)))
        return 0;
    return counters.WorkingSetSize;
#else
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
#endif
}

// The output of a command, read through a pipe.
std::FILE* openPipe(const std::string& command)
{
#ifdef _WIN32
    return _popen(command.c_str(), "r");
#else
    return popen(command.c_str(), "r");
#endif
}

// The command's exit status: 0 when it succeeded.
int closePipe(std::FILE* pipe)
{
#ifdef _WIN32
    return _pclose(pipe);
#else
    return pclose(pipe);
#endif
}

// Texts of the kinds a list shows: names, numbers, stored dates, words, check values, labels.
std::wstring cellText(int32_t row, int32_t column)
{
    wchar_t buffer[64];
    switch (column % 7) {
        case 0:
            std::swprintf(buffer, 64, L"Item %07d", row + 1);
            break;
        case 1:
            std::swprintf(buffer, 64, L"%d", (row * 37 + column) % 100000);
            break;
        case 2:
            std::swprintf(buffer, 64, L"%04d%02d%02d%02d%02d%02d", 2020 + row % 6, 1 + row % 12,
                          1 + row % 28, row % 24, (row * 7) % 60, (row * 13) % 60);
            break;
        case 3: {
            static const wchar_t* const kinds[] = {L"alpha", L"beta", L"gamma", L"delta"};
            return kinds[(row + column) % 4];
        }
        case 4:
            return row % 3 == 0 ? L"1" : row % 3 == 1 ? L"0" : L"-1";
        case 5:
            std::swprintf(buffer, 64, L"r%d c%d", row + 1, column + 1);
            break;
        default:
            std::swprintf(buffer, 64, L"open item %d", row + 1);
            break;
    }
    return buffer;
}

// False when the rows read back differ from those given.
bool measure(int32_t rows, int32_t columns)
{
    const size_t before = processBytes();
    const auto start = std::chrono::steady_clock::now();
    auto list = std::make_unique<CListCtrlData<int32_t>>();
    for (int32_t c = 0; c < columns; ++c)
        list->addColumn(L"Column", 80, -1, false, c == 0 ? CELL_CHECKBOX : CELL_TEXT, 0);
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t item = list->addItem(cellText(row, 0), -1, 0, 0);
        for (int32_t c = 1; c < columns; ++c)
            list->setItemText(item, c, cellText(row, c));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t after = processBytes();

    // Read back: every row there, each text as it was given (checked on a sample of rows).
    size_t textBytes = 0;
    bool same = list->getItemCount() == rows;
    for (int32_t row = 0; row < list->getItemCount(); ++row)
        for (int32_t c = 0; c < columns; ++c) {
            const std::wstring_view text = list->itemTextView(row, c);
            textBytes += text.size() * sizeof(wchar_t);
            if (row % 9973 == 0)
                same = same && text == cellText(row, c);
        }
    const double cells = static_cast<double>(rows) * columns;
    const double grown = static_cast<double>(after - before);
    const double mb = 1024.0 * 1024.0;
    std::printf(
        "%9d %7d | %9.1f %9.1f %9.1f | %12.1f %12.1f | %7.2f | %s\n", rows, columns, grown / mb,
        static_cast<double>(list->storageBytes()) / mb, textBytes / mb,
        (grown - static_cast<double>(textBytes)) / cells,
        (static_cast<double>(list->storageBytes()) - static_cast<double>(textBytes)) / cells,
        seconds, same ? "yes" : "NO");
    std::fflush(stdout);
    return same;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> shapes;
    bool alone = false;  // one shape, measured in this process and printed without the header
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--alone") == 0)
            alone = true;
        else if (std::strchr(argv[i], 'x'))
            shapes.emplace_back(argv[i]);
    }
    if (shapes.empty())
        shapes = {"1000000x28", "1000000x3"};
    if (!alone) {
        std::printf(
            "wchar_t is %u bytes; MB = 2^20 bytes; goal: a cell at most 24 bytes beyond its "
            "text, 1,000,000 x 28 under 1.5 GB; each shape in a process of its own\n",
            static_cast<unsigned>(sizeof(wchar_t)));
        std::printf("%9s %7s | %9s %9s %9s | %12s %12s | %7s | %s\n", "rows", "columns", "process",
                    "rows held", "texts", "B/cell+text", "held B/cell", "fill s", "read back");
        std::fflush(stdout);
    }
    bool right = true;
    for (const std::string& shape : shapes) {
        if (alone) {
            char* end = nullptr;
            const long rows = std::strtol(shape.c_str(), &end, 10);
            right = measure(static_cast<int32_t>(rows),
                            static_cast<int32_t>(std::strtol(end + 1, nullptr, 10))) &&
                    right;
            continue;
        }
        // A fresh process per shape: memory another shape gave back would otherwise be reused.
        const std::string command = std::string("\"") + argv[0] + "\" --alone " + shape;
        std::FILE* child = openPipe(command);
        if (child == nullptr)
            return 1;
        char line[256];
        while (std::fgets(line, sizeof line, child))
            std::fputs(line, stdout);
        if (closePipe(child) != 0)
            right = false;
        std::fflush(stdout);
    }
    return right ? 0 : 1;
}
