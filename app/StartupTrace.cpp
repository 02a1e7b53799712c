/*
 * Collects named time stamps during start-up and writes them out relative to the process's
 * creation. The file name doubles as the switch: while it is empty, both public functions return
 * at once.
 */
#include "StartupTrace.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Mark {
    const char* step;
    LONGLONG ticks;  // 100 ns since 1601, comparable with the process's creation time
};

std::wstring traceFile()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"PELLORAN_STARTUP_TIMES", path, MAX_PATH);
    // A path that does not fit makes the call return the size it needs, at least MAX_PATH, and
    // tracing then stays off.
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

struct Trace {
    std::wstring file = traceFile();
    std::vector<Mark> marks;
};

Trace& trace()
{
    // Built on the first call, so the environment is read only once.
    static Trace instance;
    return instance;
}

LONGLONG asTicks(const FILETIME& time)
{
    return (LONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool startupTraced() { return !trace().file.empty(); }

}  // namespace

void startupMark(const char* step)
{
    if (!startupTraced())
        return;
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    trace().marks.push_back({step, asTicks(now)});
}

void writeStartupTrace()
{
    if (!startupTraced())
        return;
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return;
    FILE* out = _wfopen(trace().file.c_str(), L"w");
    if (out == nullptr)
        return;
    // Ticks are 100 ns, so 10,000 make a millisecond: a difference of 25,000 prints as 2.500.
    for (const Mark& mark : trace().marks)
        std::fprintf(out, "%s %.3f\n", mark.step, double(mark.ticks - asTicks(created)) / 1e4);
    std::fclose(out);
}
