#pragma once
// What a test driver of the tag editor needs: pumping its own thread's messages, a stand-in for
// Total Commander's window that records what the program posts to it, and driving the real
// pelloran.exe from another process, as Total Commander and a user would: start it on paths, find
// its dialog, type and press buttons through window messages, wait for its exit. Header only.

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

constexpr DWORD patienceMs = 30000;

inline void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Dispatches this thread's messages for `ms` and no longer, also while they keep coming: a timer
// whose every tick repaints for longer than its period never lets the queue run dry, and draining
// it would hold the caller until the timer stops.
inline void pumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    const auto due = [&] { return GetTickCount() - start >= ms; };
    while (!due()) {
        MSG msg;
        while (!due() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// A top-level window of Total Commander's class that records what is posted to it.
class StandInFileManager {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    StandInFileManager()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TTOTAL_CMD";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, L"TTOTAL_CMD", L"stand-in", WS_OVERLAPPED, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        received().clear();
    }
    ~StandInFileManager() { DestroyWindow(window); }
    StandInFileManager(const StandInFileManager&) = delete;
    StandInFileManager& operator=(const StandInFileManager&) = delete;

    static std::vector<Message>& received()
    {
        static std::vector<Message> messages;
        return messages;
    }

    HWND window = nullptr;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept
    {
        if (message >= WM_USER && message < 0x8000)
            received().push_back({message, wParam, lParam});
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

// One run of the program: started in the constructor, ended by one of the finishing moves.
class ProgramRun {
public:
    ProgramRun(const std::wstring& program, const std::vector<std::wstring>& paths)
    {
        std::wstring commandLine = L"\"" + program + L"\"";
        for (const std::wstring& p : paths)
            commandLine += L" \"" + p + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                 nullptr, nullptr, &si, &process) != FALSE;
        if (!started)
            startError = GetLastError();
    }
    ~ProgramRun()
    {
        if (!started)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The tag editor's dialog of this process, once it is up.
    HWND waitForDialog()
    {
        const DWORD start = GetTickCount();
        while (started && GetTickCount() - start < patienceMs) {
            HWND found = nullptr;
            while ((found = FindWindowExW(nullptr, found, L"#32770", L"Pelloran")) != nullptr) {
                DWORD owner = 0;
                GetWindowThreadProcessId(found, &owner);
                if (owner == process.dwProcessId && IsWindowVisible(found))
                    return dialog = found;
            }
            pumpFor(50);
        }
        return nullptr;
    }

    HWND control(int id) const { return GetDlgItem(dialog, id); }

    void type(const std::wstring& text) const
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(control(1004), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                            SMTO_NORMAL, patienceMs, &ignored);
    }

    void click(int id) const
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(control(id), BM_CLICK, 0, 0, SMTO_NORMAL, patienceMs, &ignored);
    }

    void pressKeyInEditBox(WORD key) const
    {
        PostMessageW(control(1004), WM_KEYDOWN, key, 1);
        PostMessageW(control(1004), WM_KEYUP, key, 0xC0000001);
    }

    // A message box of this process (a dialog titled "Pelloran" other than the tag editor), once
    // it is up; nullptr when none comes within `ms`.
    HWND waitForMessageBox(DWORD ms = patienceMs) const
    {
        const DWORD start = GetTickCount();
        while (started && GetTickCount() - start < ms) {
            HWND found = nullptr;
            while ((found = FindWindowExW(nullptr, found, L"#32770", L"Pelloran")) != nullptr) {
                DWORD owner = 0;
                GetWindowThreadProcessId(found, &owner);
                if (owner == process.dwProcessId && found != dialog && IsWindowVisible(found) &&
                    GetDlgItem(found, 1004) == nullptr)
                    return found;
            }
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
                return nullptr;
            pumpFor(50);
        }
        return nullptr;
    }

    // The texts of a window's static controls, one per line; across processes through WM_GETTEXT.
    static std::wstring staticTexts(HWND window)
    {
        std::wstring texts;
        for (HWND child = GetWindow(window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            if (lstrcmpiW(className, L"Static") != 0)
                continue;
            std::wstring text(65536, L'\0');
            DWORD_PTR length = 0;
            SendMessageTimeoutW(child, WM_GETTEXT, text.size(),
                                reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, patienceMs,
                                &length);
            text.resize(length);
            if (!text.empty())
                texts += text + L"\n";
        }
        return texts;
    }

    // The exit code, or 99 when the program did not end in time.
    DWORD waitForExit()
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < patienceMs) {
            if (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT) ==
                WAIT_OBJECT_0)
                break;
            pumpMessages();
        }
        DWORD code = 99;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        pumpFor(300);
        return code;
    }

    bool started = false;
    DWORD startError = 0;  // GetLastError of a failed start, for the test's message
    PROCESS_INFORMATION process{};
    HWND dialog = nullptr;
};

// A program path of the build tree as Windows takes it: under Wine a Unix path is reached through
// drive Z:.
inline std::wstring windowsPath(const std::string& built)
{
    std::wstring path(built.begin(), built.end());
    if (!path.empty() && path[0] == L'/')
        path = L"Z:" + path;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

}  // namespace driver
