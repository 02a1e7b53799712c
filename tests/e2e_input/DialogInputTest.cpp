// The real pelloran.exe's dialog under real input (SendInput through the X server): the About box
// from the system menu, the keyboard's way out of a list, the question about names that would be
// split, the lists' context menus, forgetting known tags, the values that differ between files,
// a resize by the size grip, the layout remembered in pelloran.ini, and the message when there is
// nothing to tag. The tag streams and recent_tags.ini are read
// back after OK; each new window is kept as a picture (PAINT_TEST_SHOTS) to be looked at.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RealInput.h"
#include "tests/listctrl_msaa/Msaa.h"
#include "tests/support/Driver.h"
#include "tests/support/FixtureFiles.h"

namespace {

constexpr int usedListId = 1000;
constexpr int freeListId = 1001;
constexpr int addTagsId = 1003;
constexpr int editBoxId = 1004;
constexpr WPARAM aboutCommand = 57664;

// The program in a private folder beside a recent_tags.ini, on files with the given tag texts.
struct EditorRun {
    EditorRun(const std::string& recentTags,
              const std::vector<std::pair<std::wstring, std::string>>& tagged,
              std::vector<std::wstring> extraArguments = {})
        : exe(dir / L"pelloran.exe")
    {
        if (!CopyFileW(driver::windowsPath(PELLORAN_EXE).c_str(), exe.c_str(), FALSE) ||
            !fixture::writeBytes(dir / L"recent_tags.ini", recentTags))
            return;
        std::uint64_t time = 133000000001234567ULL;
        for (const auto& [name, text] : tagged)
            files.push_back(dir.addFile(name.c_str(), text, time += 1000));
        arguments = files;
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        program.emplace(exe, arguments);
    }

    // The program again, in the same folder on the same files, once the last run has ended.
    void restart()
    {
        program.reset();
        program.emplace(exe, arguments);
    }

    HWND waitForDialog()
    {
        dialog = program && program->started ? program->waitForDialog() : nullptr;
        realinput::settle(400);
        return dialog;
    }
    HWND control(int id) const { return GetDlgItem(dialog, id); }
    std::string stream(size_t file) const { return fixture::readStream(files[file]).value_or("?"); }

    fixture::TempDir dir;
    std::wstring exe;
    std::vector<std::wstring> files;
    std::vector<std::wstring> arguments;
    std::optional<driver::ProgramRun> program;
    HWND dialog = nullptr;
};

POINT centreOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Starts ImageMagick's import on the whole display with these further arguments; false when
// there is no display or it cannot start. Wine does not wait for a Unix child: the caller does.
bool startImport(const std::string& arguments)
{
    char display[64] = {};
    const DWORD length = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    if (length == 0 || length >= sizeof display)
        return false;
    const std::string command =
        "/usr/bin/import -display " + std::string(display) + " -window root " + arguments;
    std::wstring wide(command.begin(), command.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\usr\\bin\\import", wide.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::string cropOf(const RECT& r)
{
    return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
           std::to_string(r.left) + "+" + std::to_string(r.top);
}

// The window as the display shows it, kept as <name>.png in the folder PAINT_TEST_SHOTS names
// (a Unix path); nothing when it is not set. This process's screen DC does not show another
// process's text under Wine, so the X server is read instead.
void keepPicture(HWND window, const std::string& name)
{
    char dir[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("PAINT_TEST_SHOTS", dir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    RECT r{};
    GetWindowRect(window, &r);
    if (startImport("-crop " + cropOf(r) + " " + std::string(dir) + "/dialog_" + name + ".png"))
        realinput::settle(1500);
}

// A visible top-level dialog of the process with this caption, other than `except`.
HWND waitForWindow(const driver::ProgramRun& program, const wchar_t* caption, HWND except = nullptr,
                   DWORD ms = 10000)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        HWND found = nullptr;
        while ((found = FindWindowExW(nullptr, found, L"#32770", caption)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(found, &owner);
            if (owner == program.process.dwProcessId && found != except && IsWindowVisible(found))
                return found;
        }
        realinput::settle(50);
    }
    return nullptr;
}

TEST(DialogInput, AboutBoxShowsTheProductAndItsVersion)
{
    EditorRun run("", {{L"a.txt", "x"}});
    ASSERT_NE(run.waitForDialog(), nullptr);
    PostMessageW(run.dialog, WM_SYSCOMMAND, aboutCommand, 0);
    HWND about = waitForWindow(*run.program, L"About");
    ASSERT_NE(about, nullptr);
    realinput::settle(1000);
    const std::wstring texts = driver::ProgramRun::staticTexts(about);
    EXPECT_NE(texts.find(L"Pelloran\r\nVersion " PELLORAN_VERSION), std::wstring::npos) << texts;
    EXPECT_EQ(texts.find(L"SysLink"), std::wstring::npos);
    keepPicture(about, "about");

    realinput::click(centreOf(GetDlgItem(about, IDOK)));
    EXPECT_FALSE(IsWindow(about));
    run.program->click(IDCANCEL);
    EXPECT_EQ(run.program->waitForExit(), 2u);
}

// The window that holds the keyboard focus in the program's thread.
HWND focusOf(HWND dialog)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// Tab moves between a list's cells; Ctrl+Tab and Ctrl+Shift+Tab go on through the dialog's tab
// order (OK, Cancel, the two lists, Add tags, the edit box).
TEST(DialogInput, CtrlTabLeavesAListTabStaysInIt)
{
    EditorRun run("free\r\n", {{L"a.txt", "x y"}});
    ASSERT_NE(run.waitForDialog(), nullptr);
    const int rowHeight = realinput::listRowHeight();
    realinput::ListOnScreen used{run.control(usedListId), rowHeight};
    realinput::click(used.name(0));
    ASSERT_EQ(focusOf(run.dialog), used.window);

    const struct {
        const char* name;
        std::initializer_list<WORD> held;
        int focus;
    } steps[] = {
        {"Tab", {}, usedListId},
        {"Ctrl+Tab", {VK_CONTROL}, freeListId},
        {"Tab in the free list", {}, freeListId},
        {"Ctrl+Tab", {VK_CONTROL}, addTagsId},
        {"Shift+Tab", {VK_SHIFT}, freeListId},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, usedListId},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, IDCANCEL},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        realinput::chord(step.held, VK_TAB);
        EXPECT_EQ(focusOf(run.dialog), run.control(step.focus));
    }
    run.program->click(IDCANCEL);
    EXPECT_EQ(run.program->waitForExit(), 2u);
    EXPECT_EQ(run.stream(0), "x y");
}

// The window's text, across processes.
std::wstring textOf(HWND window)
{
    std::wstring text(4096, L'\0');
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_NORMAL, driver::patienceMs, &length);
    text.resize(length);
    return text;
}

// Typed text whose names would be cut apart is added only when the user agrees: from Add tags
// and from Enter the question names the tags that would result; going back keeps the text and
// the dialog, adding as shown writes them.
TEST(DialogInput, SplitNamesAreAddedOnlyAsTheUserAgrees)
{
    EditorRun run("", {{L"a.txt", "x"}});
    ASSERT_NE(run.waitForDialog(), nullptr);
    const std::wstring typed = L"Z\u00FCrich to-do";
    run.program->type(typed);

    realinput::click(centreOf(run.control(addTagsId)));
    HWND question = waitForWindow(*run.program, L"Pelloran", run.dialog);
    ASSERT_NE(question, nullptr);
    realinput::settle(500);
    const std::wstring said = driver::ProgramRun::staticTexts(question);
    EXPECT_NE(said.find(L"\"" + typed + L"\" would add these tags:\r\n\r\nZ   rich   to   do"),
              std::wstring::npos)
        << said;
    keepPicture(question, "split_names");
    realinput::click(centreOf(GetDlgItem(question, IDNO)));
    EXPECT_FALSE(IsWindow(question));
    EXPECT_EQ(textOf(run.control(editBoxId)), typed);
    EXPECT_EQ(focusOf(run.dialog), run.control(editBoxId));

    // Enter in the edit box is OK: the same question first. Escape goes back, and so does Enter,
    // as the question's focus starts on "Go back".
    for (WORD answer : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(answer);
        realinput::key(VK_RETURN);
        question = waitForWindow(*run.program, L"Pelloran", run.dialog);
        ASSERT_NE(question, nullptr);
        realinput::key(answer);
        EXPECT_FALSE(IsWindow(question));
        EXPECT_TRUE(IsWindow(run.dialog));
        EXPECT_EQ(focusOf(run.dialog), run.control(editBoxId));
    }
    EXPECT_EQ(run.stream(0), "x");

    realinput::key(VK_RETURN);
    question = waitForWindow(*run.program, L"Pelloran", run.dialog);
    ASSERT_NE(question, nullptr);
    realinput::click(centreOf(GetDlgItem(question, IDYES)));
    EXPECT_EQ(run.program->waitForExit(), 1u);
    EXPECT_EQ(run.stream(0), "x Z rich to do");
    EXPECT_EQ(fixture::readBytes(run.dir / L"recent_tags.ini"), "x\r\nZ\r\nrich\r\nto\r\ndo\r\n");
}

// Names of letters and digits, and values of any character, ask nothing.
TEST(DialogInput, PlainNamesAndOddValuesAskNothing)
{
    EditorRun run("", {{L"a.txt", "x"}});
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.program->type(L"to do place:Z\u00FCrich");
    realinput::click(centreOf(run.control(IDOK)));
    EXPECT_EQ(run.program->waitForExit(), 1u);
    EXPECT_EQ(run.stream(0), "x to do place:Z\xC3\xBCrich");
}

// Paths that cannot be tagged bring a message naming them (20, then how many more) instead of an
// empty dialog, and the run ends as Cancel does; so does a list file that is gone.
TEST(DialogInput, NothingToTagIsSaidAndEndsAsCancel)
{
    fixture::TempDir dir;
    std::vector<std::wstring> gone;
    for (int i = 1; i <= 23; ++i)
        gone.push_back(dir / (L"gone" + std::to_wstring(i) + L".txt"));
    const std::wstring listFile = dir / L"selection.lst";
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        std::vector<std::wstring> named;
        std::wstring more;
    } cases[] = {
        {"missing paths", gone, {gone.begin(), gone.begin() + 20}, L"... and 3 more."},
        {"a list file that is gone",
         {L"@" + listFile},
         {listFile + L" (list file, could not be read)"},
         L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRun run("", {}, c.arguments);
        ASSERT_TRUE(run.program && run.program->started);
        HWND box = run.program->waitForMessageBox();
        ASSERT_NE(box, nullptr);
        realinput::settle(500);
        const std::wstring said = driver::ProgramRun::staticTexts(box);
        EXPECT_NE(said.find(L"nothing to tag"), std::wstring::npos) << said;
        for (const std::wstring& path : c.named)
            EXPECT_NE(said.find(path + L"\n"), std::wstring::npos) << path;
        EXPECT_EQ(said.find(L"gone21.txt"), std::wstring::npos);
        if (!c.more.empty()) {
            EXPECT_NE(said.find(c.more), std::wstring::npos) << said;
        } else {
            keepPicture(box, "nothing_to_tag");
        }
        realinput::click(centreOf(GetDlgItem(box, IDOK)));
        EXPECT_EQ(run.program->waitForExit(), 2u);
    }
}

class Ole {
public:
    Ole() { ok = SUCCEEDED(OleInitialize(nullptr)); }
    ~Ole()
    {
        if (ok)
            OleUninitialize();
    }
    Ole(const Ole&) = delete;
    Ole& operator=(const Ole&) = delete;
    bool ok = false;
};

// The program's visible title tip, if any.
HWND shownTitleTip(const driver::ProgramRun& program)
{
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, L"PelloranTitleTip", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(found, &owner);
        if (owner == program.process.dwProcessId && IsWindowVisible(found))
            return found;
    }
    return nullptr;
}

constexpr LONG rowId(LONG row) { return row + 2; }
constexpr LONG valuesCell = 3;  // the third cell of a used row, as MSAA numbers them

// A tag whose files hold different values shows them all, cut where they do not fit and whole in
// the title tip; OK keeps each file's own value. A value typed for it shows alone and is written
// to every file.
TEST(DialogInput, ValuesThatDifferShowAllAndStayEachFilesOwn)
{
    Ole ole;
    ASSERT_TRUE(ole.ok);
    const std::string mars = "project:mars-mission-one";
    const std::string apollo = "project:apollo-eleven-landing";
    {
        EditorRun run("", {{L"a.txt", mars + " x"}, {L"b.txt", "x " + apollo}, {L"c.txt", mars}});
        ASSERT_NE(run.waitForDialog(), nullptr);
        msaa::Accessible used = msaa::fromWindow(run.control(usedListId));
        msaa::Accessible project = msaa::childObject(used.get(), rowId(0));
        ASSERT_TRUE(project);
        EXPECT_EQ(msaa::name(project.get()), L"project");
        const std::wstring both = L"mars-mission-one, apollo-eleven-landing";
        EXPECT_EQ(msaa::name(project.get(), valuesCell), both);

        // The focus cell moved onto "Values" scrolls it into view, cut off by the list's edge.
        realinput::ListOnScreen shown{run.control(usedListId), realinput::listRowHeight()};
        realinput::click(shown.name(0));
        realinput::key(VK_RIGHT);
        const RECT cell = msaa::location(project.get(), valuesCell);
        realinput::moveTo(POINT{cell.left + 20, (cell.top + cell.bottom) / 2});
        realinput::settle(400);
        HWND tip = shownTitleTip(*run.program);
        ASSERT_NE(tip, nullptr);
        wchar_t text[120] = {};
        GetWindowTextW(tip, text, 120);
        EXPECT_EQ(std::wstring(text), both);
        keepPicture(run.dialog, "values_tip");

        realinput::click(centreOf(run.control(IDOK)));
        EXPECT_EQ(run.program->waitForExit(), 1u);
        EXPECT_EQ(run.stream(0), "x " + mars);
        EXPECT_EQ(run.stream(1), "x " + apollo);
        EXPECT_EQ(run.stream(2), mars);
    }
    {
        EditorRun run("", {{L"a.txt", mars}, {L"b.txt", apollo}});
        ASSERT_NE(run.waitForDialog(), nullptr);
        msaa::Accessible used = msaa::fromWindow(run.control(usedListId));
        msaa::Accessible project = msaa::childObject(used.get(), rowId(0));
        run.program->type(L"project:venus");
        realinput::click(centreOf(run.control(addTagsId)));
        EXPECT_EQ(msaa::name(project.get(), valuesCell), L"venus");
        realinput::click(centreOf(run.control(IDOK)));
        EXPECT_EQ(run.program->waitForExit(), 1u);
        EXPECT_EQ(run.stream(0), "project:venus");
        EXPECT_EQ(run.stream(1), "project:venus");
    }
}

// The program's open popup menu, once it shows.
HWND waitForMenu(const driver::ProgramRun& program)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 5000) {
        HWND found = nullptr;
        while ((found = FindWindowExW(nullptr, found, L"#32768", nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(found, &owner);
            if (owner == program.process.dwProcessId && IsWindowVisible(found))
                return found;
        }
        realinput::settle(50);
    }
    return nullptr;
}

void rightClick(POINT screen)
{
    realinput::moveTo(screen);
    realinput::sendMouse(MOUSEEVENTF_RIGHTDOWN);
    realinput::settle(30);
    realinput::sendMouse(MOUSEEVENTF_RIGHTUP);
    realinput::settle(300);
}

std::wstring clipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The check states of a list's rows as a screen reader reads them: 1, 0 or -1 (mixed).
std::vector<int> checks(IAccessible* list)
{
    std::vector<int> states;
    for (LONG row = 0; row + 1 < msaa::childCount(list); ++row) {
        msaa::Accessible object = msaa::childObject(list, rowId(row));
        const LONG state = msaa::state(object.get(), 1);
        states.push_back(state & STATE_SYSTEM_CHECKED ? 1 : state & STATE_SYSTEM_MIXED ? -1 : 0);
    }
    return states;
}

// Right-click, Shift+F10 and the menu key open a list's context menu; its entries set every
// selected row's box as clicks would, select all rows and copy the selected names.
TEST(DialogInput, ContextMenusActOnTheSelectedRows)
{
    Ole ole;
    ASSERT_TRUE(ole.ok);
    EditorRun run("w\r\nv\r\nu\r\n", {{L"a.txt", "x m"}, {L"b.txt", "m z:late"}});
    ASSERT_NE(run.waitForDialog(), nullptr);
    const int rowHeight = realinput::listRowHeight();
    realinput::ListOnScreen used{run.control(usedListId), rowHeight};
    realinput::ListOnScreen free{run.control(freeListId), rowHeight};
    msaa::Accessible usedRows = msaa::fromWindow(used.window);
    msaa::Accessible freeRows = msaa::fromWindow(free.window);
    ASSERT_EQ(checks(usedRows.get()), (std::vector<int>{-1, 1, -1}));  // x, m, z

    // x and m selected; a right-click on m, then "Tick".
    realinput::click(used.name(0));
    realinput::chord({VK_SHIFT}, VK_DOWN);
    rightClick(used.name(1));
    HWND menu = waitForMenu(*run.program);
    ASSERT_NE(menu, nullptr);
    keepPicture(menu, "used_menu");
    realinput::key('T');
    EXPECT_EQ(waitForMenu(*run.program), nullptr);
    EXPECT_EQ(checks(usedRows.get()), (std::vector<int>{1, 1, -1}));

    // Shift+F10 opens it below the focus row (m); "Leave as it is" makes both mixed.
    realinput::chord({VK_SHIFT}, VK_F10);
    menu = waitForMenu(*run.program);
    ASSERT_NE(menu, nullptr);
    RECT placed{};
    GetWindowRect(menu, &placed);
    EXPECT_EQ(placed.top, realinput::onScreen(used.window, 0, rowHeight * 3).y);
    EXPECT_EQ(placed.left, realinput::onScreen(used.window, 21, 0).x);
    realinput::key('L');
    EXPECT_EQ(checks(usedRows.get()), (std::vector<int>{-1, -1, -1}));

    // m alone: "Clear" takes it off every file.
    realinput::click(used.name(1));
    rightClick(used.name(1));
    ASSERT_NE(waitForMenu(*run.program), nullptr);
    realinput::key('C');
    EXPECT_EQ(checks(usedRows.get()), (std::vector<int>{-1, 0, -1}));

    // The menu key in the free list: "Select all", then "Tick" for all, then "Copy names".
    realinput::click(free.name(0));
    realinput::key(VK_APPS);
    menu = waitForMenu(*run.program);
    ASSERT_NE(menu, nullptr);
    keepPicture(menu, "free_menu");
    realinput::key('A');
    realinput::key(VK_APPS);
    ASSERT_NE(waitForMenu(*run.program), nullptr);
    realinput::key('T');
    EXPECT_EQ(checks(freeRows.get()), (std::vector<int>{1, 1, 1}));
    rightClick(free.name(1));
    ASSERT_NE(waitForMenu(*run.program), nullptr);
    realinput::key('O');
    EXPECT_EQ(clipboardText(), L"w v u");

    realinput::click(centreOf(run.control(IDOK)));
    EXPECT_EQ(run.program->waitForExit(), 1u);
    EXPECT_EQ(run.stream(0), "x w v u");
    EXPECT_EQ(run.stream(1), "z:late w v u");
}

// The names a list shows, in row order, as a screen reader reads them.
std::vector<std::wstring> names(IAccessible* list)
{
    std::vector<std::wstring> shown;
    for (LONG row = 0; row + 1 < msaa::childCount(list); ++row) {
        msaa::Accessible object = msaa::childObject(list, rowId(row));
        shown.push_back(msaa::name(object.get()));
    }
    return shown;
}

std::string knownTags(const EditorRun& run)
{
    return fixture::readBytes(run.dir / L"recent_tags.ini").value_or("?");
}

// Delete and the free list's "Forget" take the selected names that are not ticked out of the list;
// OK takes them out of recent_tags.ini, where a name another run added meanwhile stays and a
// forgotten one does not come back from that run's file. Cancel forgets nothing.
TEST(DialogInput, ForgottenTagsLeaveTheListAndTheKnownTagsFile)
{
    Ole ole;
    ASSERT_TRUE(ole.ok);
    const std::string known = "tpyo\r\nkeep\r\nmispelt\r\nticked\r\nlast\r\n";
    for (const bool ok : {true, false}) {
        EditorRun run(known, {{L"a.txt", "x"}});
        ASSERT_NE(run.waitForDialog(), nullptr);
        const int rowHeight = realinput::listRowHeight();
        realinput::ListOnScreen free{run.control(freeListId), rowHeight};
        msaa::Accessible freeRows = msaa::fromWindow(free.window);
        ASSERT_EQ(names(freeRows.get()),
                  (std::vector<std::wstring>{L"tpyo", L"keep", L"mispelt", L"ticked", L"last"}));

        // "tpyo" by Delete.
        realinput::click(free.name(0));
        realinput::key(VK_DELETE);
        EXPECT_EQ(names(freeRows.get()),
                  (std::vector<std::wstring>{L"keep", L"mispelt", L"ticked", L"last"}));

        // "mispelt" and a ticked "ticked" selected: "Forget" takes only the one not ticked.
        realinput::click(free.box(2));
        realinput::click(free.name(1));
        realinput::chord({VK_SHIFT}, VK_DOWN);
        rightClick(free.name(2));
        HWND menu = waitForMenu(*run.program);
        ASSERT_NE(menu, nullptr);
        keepPicture(menu, "free_menu_forget");
        realinput::key('F');
        EXPECT_EQ(waitForMenu(*run.program), nullptr);
        EXPECT_EQ(names(freeRows.get()), (std::vector<std::wstring>{L"keep", L"ticked", L"last"}));
        EXPECT_EQ(checks(freeRows.get()), (std::vector<int>{0, 1, 0}));
        keepPicture(run.dialog, "forgotten");

        // Another run's OK meanwhile: it added "other" and still holds the forgotten names.
        ASSERT_TRUE(fixture::writeBytes(run.dir / L"recent_tags.ini", "other\r\n" + known));
        if (ok) {
            realinput::click(centreOf(run.control(IDOK)));
            EXPECT_EQ(run.program->waitForExit(), 1u);
            EXPECT_EQ(knownTags(run), "x\r\nkeep\r\nticked\r\nlast\r\nother\r\n");
            EXPECT_EQ(run.stream(0), "x ticked");
        } else {
            run.program->click(IDCANCEL);
            EXPECT_EQ(run.program->waitForExit(), 2u);
            EXPECT_EQ(knownTags(run), "other\r\n" + known);
            EXPECT_EQ(run.stream(0), "x");
        }
    }
}

// A forgotten name typed again, here with a value, is known and added once more.
TEST(DialogInput, ForgottenTagTypedAgainWithAValueIsAddedAndKnown)
{
    Ole ole;
    ASSERT_TRUE(ole.ok);
    EditorRun run("tpyo\r\nkeep\r\n", {{L"a.txt", "x"}});
    ASSERT_NE(run.waitForDialog(), nullptr);
    realinput::ListOnScreen free{run.control(freeListId), realinput::listRowHeight()};
    realinput::click(free.name(0));
    realinput::key(VK_DELETE);
    run.program->type(L"tpyo:2");
    run.program->click(addTagsId);
    realinput::click(centreOf(run.control(IDOK)));
    EXPECT_EQ(run.program->waitForExit(), 1u);
    EXPECT_EQ(run.stream(0), "x tpyo:2");
    EXPECT_EQ(knownTags(run), "x\r\ntpyo\r\nkeep\r\n");
}

std::string layoutFile(const EditorRun& run)
{
    return fixture::readBytes(run.dir / L"pelloran.ini").value_or("none");
}

RECT frameOf(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    return frame;
}

// The width of the name cell of a list's first row, as a screen reader finds it.
LONG nameWidth(IAccessible* list)
{
    msaa::Accessible row = msaa::childObject(list, rowId(0));
    const RECT cell = msaa::location(row.get(), 2);
    return cell.right - cell.left;
}

void drag(POINT from, POINT by, int steps)
{
    realinput::moveTo(from);
    realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
    realinput::settle(100);
    for (int step = 1; step <= steps; ++step)
        realinput::moveTo(POINT{from.x + by.x * step / steps, from.y + by.y * step / steps});
    realinput::sendMouse(MOUSEEVENTF_LEFTUP);
    realinput::settle(300);
}

// A resize by the grip, a wider "Free Tags" column and its order turned round are written to
// pelloran.ini at OK (not at Cancel) and come back at the next start.
TEST(DialogInput, LayoutIsRememberedAtOkAndRestoredAtTheNextStart)
{
    Ole ole;
    ASSERT_TRUE(ole.ok);
    EditorRun run("b\r\na\r\nc\r\n", {{L"a.txt", "x"}});
    ASSERT_NE(run.waitForDialog(), nullptr);
    EXPECT_EQ(layoutFile(run), "none");
    const RECT template_ = frameOf(run.dialog);
    const int rowHeight = realinput::listRowHeight();
    realinput::ListOnScreen free{run.control(freeListId), rowHeight};
    {
        msaa::Accessible freeRows = msaa::fromWindow(free.window);
        const LONG width = nameWidth(freeRows.get());
        msaa::Accessible row = msaa::childObject(freeRows.get(), rowId(0));
        const RECT cell = msaa::location(row.get(), 2);
        drag(POINT{cell.right - 1, free.header(0).y}, POINT{40, 0}, 10);
        EXPECT_EQ(nameWidth(freeRows.get()), width + 40);
        realinput::click(free.header(cell.left - realinput::onScreen(free.window, 0, 0).x + 20));
        realinput::click(free.header(cell.left - realinput::onScreen(free.window, 0, 0).x + 20));
        EXPECT_EQ(names(freeRows.get()), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    }
    drag(POINT{template_.right - 8, template_.bottom - 8}, POINT{96, 72}, 24);
    const RECT resized = frameOf(run.dialog);
    EXPECT_EQ(resized.right - resized.left, template_.right - template_.left + 96);
    realinput::click(centreOf(run.control(IDOK)));
    EXPECT_EQ(run.program->waitForExit(), 1u);
    const std::string saved = layoutFile(run);
    EXPECT_NE(saved.find("[Window]\r\nLeft=" + std::to_string(resized.left) +
                         "\r\nTop=" + std::to_string(resized.top) +
                         "\r\nRight=" + std::to_string(resized.right) +
                         "\r\nBottom=" + std::to_string(resized.bottom) + "\r\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("[Free Tags]\r\nWidths="), std::string::npos) << saved;
    EXPECT_NE(saved.find("SortColumn=1\r\nSortAscending=0\r\n"), std::string::npos) << saved;

    // The next start: the same frame, width and order. A resize then Cancel writes nothing.
    run.restart();
    ASSERT_NE(run.waitForDialog(), nullptr);
    keepPicture(run.dialog, "layout_restored");
    const RECT restored = frameOf(run.dialog);
    EXPECT_EQ(restored.left, resized.left);
    EXPECT_EQ(restored.top, resized.top);
    EXPECT_EQ(restored.right, resized.right);
    EXPECT_EQ(restored.bottom, resized.bottom);
    {
        msaa::Accessible freeRows = msaa::fromWindow(run.control(freeListId));
        EXPECT_EQ(names(freeRows.get()), (std::vector<std::wstring>{L"c", L"b", L"a"}));
        msaa::Accessible usedRows = msaa::fromWindow(run.control(usedListId));
        EXPECT_EQ(nameWidth(freeRows.get()), nameWidth(usedRows.get()) + 40);
    }
    drag(POINT{restored.right - 8, restored.bottom - 8}, POINT{-40, -30}, 10);
    EXPECT_NE(frameOf(run.dialog).right, restored.right);
    run.program->click(IDCANCEL);
    EXPECT_EQ(run.program->waitForExit(), 2u);
    EXPECT_EQ(layoutFile(run), saved);
}

// A frame saved on a monitor that is gone opens on this one, and one smaller than the template
// opens at the template's size; a file the program cannot read opens as without one.
TEST(DialogInput, RestoredFrameIsOnAMonitorAndNeverSmallerThanTheTemplate)
{
    RECT template_{};
    {
        EditorRun run("", {{L"a.txt", "x"}});
        ASSERT_NE(run.waitForDialog(), nullptr);
        template_ = frameOf(run.dialog);
        run.program->click(IDCANCEL);
        EXPECT_EQ(run.program->waitForExit(), 2u);
    }
    const LONG width = template_.right - template_.left;
    const LONG height = template_.bottom - template_.top;
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    struct Case {
        std::string file;
        RECT expected;
    };
    const Case cases[] = {
        {"[Window]\r\nLeft=-2500\r\nTop=100\r\nRight=-1800\r\nBottom=600\r\n",
         RECT{work.left, 100, work.left + 700, 600}},
        {"[Window]\r\nLeft=30\r\nTop=40\r\nRight=60\r\nBottom=70\r\n",
         RECT{30, 40, 30 + width, 40 + height}},
        {"[Window]\r\nLeft=30\r\nTop=\r\nRight=60\r\n[Used Tags]\r\nWidths=x\r\n", template_},
    };
    for (const Case& c : cases) {
        EditorRun run("", {{L"a.txt", "x"}});
        ASSERT_TRUE(fixture::writeBytes(run.dir / L"pelloran.ini", c.file));
        ASSERT_NE(run.waitForDialog(), nullptr);
        const RECT placed = frameOf(run.dialog);
        EXPECT_EQ(placed.left, c.expected.left) << c.file;
        EXPECT_EQ(placed.top, c.expected.top) << c.file;
        EXPECT_EQ(placed.right, c.expected.right) << c.file;
        EXPECT_EQ(placed.bottom, c.expected.bottom) << c.file;
        if (&c == &cases[0])
            keepPicture(run.dialog, "layout_moved_onto_monitor");
        run.program->click(IDCANCEL);
        EXPECT_EQ(run.program->waitForExit(), 2u);
        EXPECT_EQ(layoutFile(run), c.file);
    }
}

// The screen's pixels in a rectangle, as the X server holds them (ImageMagick's import, raw RGB
// into /tmp, read back through drive Z:); empty when they cannot be had.
std::string screenBytes(const RECT& r, const std::string& name)
{
    const std::string unixFile =
        "/tmp/pelloran-" + std::to_string(GetCurrentProcessId()) + "-" + name + ".rgb";
    std::wstring file = L"Z:" + std::wstring(unixFile.begin(), unixFile.end());
    for (wchar_t& c : file)
        if (c == L'/')
            c = L'\\';
    DeleteFileW(file.c_str());
    if (!startImport("-crop " + cropOf(r) + " -depth 8 rgb:" + unixFile))
        return {};
    const std::size_t expected =
        static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(r.bottom - r.top) * 3;
    std::string bytes;
    for (int wait = 0; wait < 100 && bytes.size() != expected; ++wait) {
        realinput::settle(50);
        bytes = fixture::readBytes(file).value_or("");
    }
    DeleteFileW(file.c_str());
    return bytes.size() == expected ? bytes : std::string();
}

// After a resize by the size grip, every control shows what it shows when painted afresh: the
// program's own painting of moved and resized children leaves nothing stale. The grip is moved in
// steps smaller than the gaps between the controls. With larger steps (11 pixels, as a quick
// drag gives) Wine leaves pieces of OK's border inside Cancel and of the used list inside the
// free list: moving a child, it copies the child's old pixels from the screen even where a
// sibling moved a moment earlier now covers them, where Windows copies only the child's own
// visible part and repaints the rest. Without the copy (SWP_NOCOPYBITS) nothing is left over,
// whether the children move in one DeferWindowPos batch or one by one.
TEST(DialogInput, ResizeByTheGripLeavesNothingGarbled)
{
    EditorRun run("to\r\ntag\r\n", {{L"a.txt", "x"}});
    ASSERT_NE(run.waitForDialog(), nullptr);
    RECT frame{};
    GetWindowRect(run.dialog, &frame);
    const POINT grip{frame.right - 8, frame.bottom - 8};
    realinput::moveTo(grip);
    realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
    realinput::settle(100);
    for (int step = 1; step <= 24; ++step)
        realinput::moveTo(POINT{grip.x + 4 * step, grip.y + 3 * step});
    realinput::sendMouse(MOUSEEVENTF_LEFTUP);
    realinput::settle(300);
    GetWindowRect(run.dialog, &frame);
    const std::string resized = screenBytes(frame, "resized");
    keepPicture(run.dialog, "resized");
    RedrawWindow(run.dialog, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    realinput::settle(500);
    const std::string repainted = screenBytes(frame, "repainted");
    keepPicture(run.dialog, "repainted");
    ASSERT_FALSE(resized.empty());
    ASSERT_EQ(resized.size(), repainted.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < resized.size(); i += 3)
        differing += resized.compare(i, 3, repainted, i, 3) != 0;
    EXPECT_EQ(differing, 0u);
    run.program->click(IDCANCEL);
    EXPECT_EQ(run.program->waitForExit(), 2u);
}

}  // namespace
