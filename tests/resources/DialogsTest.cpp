// The dialog templates as the dialog manager builds them: each control's id, class, text, place
// (the template's dialog units mapped for the dialog's font), styles and tab order.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Canvas.h"
#include "tests/support/GridImage.h"
#include "resource.h"

namespace {

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

INT_PTR CALLBACK plainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

struct ExpectedControl {
    int id;
    const wchar_t* className;
    const wchar_t* text;      // null: not compared
    int x, y, width, height;  // dialog units
    DWORD required;           // style bits that must be set
    DWORD typeMask;           // the control's type field and its value
    DWORD type;
    DWORD forbidden;  // style bits that must be clear
};

const DWORD kChild = WS_CHILD | WS_VISIBLE;

const ExpectedControl kTagEditorControls[] = {
    {IDOK, L"Button", L"OK", 120, 137, 50, 14, kChild | WS_TABSTOP, BS_TYPEMASK, BS_DEFPUSHBUTTON,
     0},
    {IDCANCEL, L"Button", L"Cancel", 174, 137, 50, 14, kChild | WS_TABSTOP, BS_TYPEMASK,
     BS_PUSHBUTTON, 0},
    {IDC_USEDLIST, L"ListCtrl", L"ListCtrl", 7, 7, 104, 124, kChild | WS_TABSTOP, 0, 0, WS_BORDER},
    {IDC_FREELIST, L"ListCtrl", L"ListCtrl", 120, 7, 104, 124, kChild | WS_TABSTOP, 0, 0,
     WS_BORDER},
    {IDC_ADDTAGS, L"Button", L"Add tags", 7, 137, 36, 14, kChild | WS_TABSTOP, BS_TYPEMASK,
     BS_PUSHBUTTON, 0},
    {IDC_TAGEDIT, L"Edit", L"", 47, 138, 64, 12, kChild | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
     ES_MULTILINE | ES_READONLY | ES_PASSWORD},
};

// The icon control's text is its icon's id, and it takes the size of its icon; both are checked
// by the test that looks at the icon on screen.
const ExpectedControl kAboutControls[] = {
    {IDOK, L"Button", L"OK", 130, 81, 50, 14, kChild, BS_TYPEMASK, BS_DEFPUSHBUTTON, 0},
    {-1, L"Static", nullptr, 55, 20, 20, 20, kChild, SS_TYPEMASK, SS_ICON, WS_TABSTOP},
    {-1, L"Button", L"", 7, 7, 115, 88, kChild, BS_TYPEMASK, BS_GROUPBOX, WS_TABSTOP},
    // Filled in by the program from its version resource.
    {IDC_ABOUTTEXT, L"Static", L"", 12, 50, 105, 40, kChild, SS_TYPEMASK, SS_CENTER, WS_TABSTOP},
};

LRESULT CALLBACK standInListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

class Dialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
        InitCommonControlsEx(&controls);
        // The list control registers "ListCtrl" itself; here a plain window of that class stands in.
        WNDCLASSW wc{};
        wc.lpfnWndProc = standInListProc;
        wc.hInstance = instance();
        wc.lpszClassName = L"ListCtrl";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&wc);
    }

    void TearDown() override
    {
        if (dialog)
            DestroyWindow(dialog);
    }

    HWND create(int templateId)
    {
        dialog = CreateDialogParamW(instance(), MAKEINTRESOURCEW(templateId), nullptr,
                                    plainDialogProc, 0);
        return dialog;
    }

    // The dialog manager maps a control's position and its size each on their own, so the right
    // edge is mapped x plus mapped width (which can differ by one from mapped x + width).
    RECT dialogUnits(int x, int y, int width, int height) const
    {
        RECT r{x, y, width, height};
        MapDialogRect(dialog, &r);
        return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
    }

    RECT placeInDialog(HWND control) const
    {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    std::vector<HWND> childrenInOrder() const
    {
        std::vector<HWND> children;
        for (HWND child = GetWindow(dialog, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            children.push_back(child);
        }
        return children;
    }

    static std::wstring text(HWND window)
    {
        wchar_t buffer[256] = {};
        GetWindowTextW(window, buffer, 256);
        return buffer;
    }

    static std::wstring className(HWND window)
    {
        wchar_t buffer[256] = {};
        GetClassNameW(window, buffer, 256);
        return buffer;
    }

    // Checks the controls in child order, which is the tab order.
    template <size_t N>
    void expectControls(const ExpectedControl (&controls)[N])
    {
        std::vector<HWND> children = childrenInOrder();
        ASSERT_EQ(children.size(), N);
        for (size_t i = 0; i < N; ++i) {
            const ExpectedControl& expected = controls[i];
            HWND control = children[i];
            SCOPED_TRACE(testing::Message() << "control " << i << " (id " << expected.id << ")");
            EXPECT_EQ(static_cast<int>(GetWindowLongPtrW(control, GWLP_ID)), expected.id);
            EXPECT_EQ(
                CompareStringOrdinal(className(control).c_str(), -1, expected.className, -1, TRUE),
                CSTR_EQUAL)
                << "class " << testing::PrintToString(className(control));
            if (expected.text) {
                EXPECT_EQ(text(control), expected.text);
            }
            auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
            EXPECT_EQ(style & expected.required, expected.required) << std::hex << style;
            EXPECT_EQ(style & expected.typeMask, expected.type) << std::hex << style;
            EXPECT_EQ(style & expected.forbidden, 0u) << std::hex << style;
            RECT want = dialogUnits(expected.x, expected.y, expected.width, expected.height);
            RECT got = placeInDialog(control);
            EXPECT_EQ(got.left, want.left);
            EXPECT_EQ(got.top, want.top);
            bool sizesItself = expected.typeMask == SS_TYPEMASK && expected.type == SS_ICON;
            if (!sizesItself) {
                EXPECT_EQ(got.right, want.right);
                EXPECT_EQ(got.bottom, want.bottom);
            }
        }
    }

    void expectFrame(int width, int height, const wchar_t* caption)
    {
        EXPECT_EQ(text(dialog), caption);
        RECT client{};
        GetClientRect(dialog, &client);
        RECT want = dialogUnits(0, 0, width, height);
        EXPECT_EQ(client.right, want.right);
        EXPECT_EQ(client.bottom, want.bottom);
        // 8 point "MS Shell Dlg" (or the shell's own dialog font that it stands for).
        auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW logFont{};
        GetObjectW(font, sizeof(logFont), &logFont);
        EXPECT_EQ(std::wstring(logFont.lfFaceName).rfind(L"MS Shell Dlg", 0), 0u)
            << logFont.lfFaceName;
        HDC screen = GetDC(nullptr);
        int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(logFont.lfHeight, -MulDiv(8, pixelsPerInch, 72));
    }

    DWORD style() const { return static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)); }

    HWND dialog = nullptr;
};

TEST_F(Dialogs, TagEditorFrame)
{
    ASSERT_NE(create(IDD_MAINDLG), nullptr);
    expectFrame(231, 158, L"Pelloran");
    const DWORD required =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    EXPECT_EQ(style() & required, required) << std::hex << style();
    EXPECT_EQ(style() & WS_MAXIMIZEBOX, 0u);
}

TEST_F(Dialogs, TagEditorControlsInTabOrder)
{
    ASSERT_NE(create(IDD_MAINDLG), nullptr);
    expectControls(kTagEditorControls);
    // The edit control turns a plain border into a client edge itself.
    HWND edit = GetDlgItem(dialog, IDC_TAGEDIT);
    bool bordered = (GetWindowLongW(edit, GWL_STYLE) & WS_BORDER) ||
                    (GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(bordered);
}

TEST_F(Dialogs, AboutBoxFrame)
{
    ASSERT_NE(create(IDD_ABOUTBOX), nullptr);
    expectFrame(187, 102, L"About");
    const DWORD required = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(style() & required, required) << std::hex << style();
    EXPECT_EQ(style() & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u)
        << std::hex << style();
}

TEST_F(Dialogs, AboutBoxControls)
{
    ASSERT_NE(create(IDD_ABOUTBOX), nullptr);
    expectControls(kAboutControls);
}

// The About box shows the program icon: its opaque pixels appear on screen at the icon control.
TEST_F(Dialogs, AboutBoxShowsTheProgramIcon)
{
    ASSERT_NE(create(IDD_ABOUTBOX), nullptr);
    HWND iconControl = childrenInOrder().at(1);
    EXPECT_NE(SendMessageW(iconControl, STM_GETICON, 0, 0), 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);

    RECT place = placeInDialog(iconControl);
    int size = GetSystemMetrics(SM_CXICON);
    ASSERT_EQ(size, 32) << "the comparison below uses the 32-pixel drawing";
    gridimage::GridImage art = gridimage::readGrid(PELLORAN_IMAGE_GRIDS "/icon_32.txt");
    ASSERT_EQ(art.width, 32);
    Canvas canvas(size, size, RGB(0, 0, 0));
    ASSERT_TRUE(canvas.ok());
    HDC dc = GetDC(dialog);
    BitBlt(canvas.dc(), 0, 0, size, size, dc, place.left, place.top, SRCCOPY);
    ReleaseDC(dialog, dc);
    int opaque = 0, same = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (art.at(x, y) == gridimage::kTransparent)
                continue;
            ++opaque;
            same += canvas.pixel(x, y) == art.at(x, y);
        }
    }
    EXPECT_GT(opaque, 300);
    EXPECT_EQ(same, opaque);
}

}  // namespace
