#pragma once
// Builds a dialog template in memory (DLGTEMPLATE with DLGITEMTEMPLATE items), so the tests of
// the window layer need no resource file. Sizes are dialog units.
#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

class DialogTemplate {
public:
    DialogTemplate(DWORD style, short cx, short cy, std::wstring_view title)
    {
        add32(style | DS_SETFONT);
        add32(0);
        countAt = words.size();
        add16(0);
        add16(0);
        add16(0);
        add16(static_cast<WORD>(cx));
        add16(static_cast<WORD>(cy));
        add16(0);  // no menu
        add16(0);  // the dialog class
        addText(title);
        add16(8);
        addText(L"MS Shell Dlg");
    }

    // A control of a predefined class (0x0080 button, 0x0081 edit, 0x0082 static, ...).
    DialogTemplate& control(WORD atom, int id, DWORD style, short x, short y, short cx, short cy)
    {
        beginItem(id, style, x, y, cx, cy);
        add16(0xFFFF);
        add16(atom);
        return endItem();
    }
    // A control of a class given by name.
    DialogTemplate& control(std::wstring_view className, int id, DWORD style, short x, short y,
                            short cx, short cy)
    {
        beginItem(id, style, x, y, cx, cy);
        addText(className);
        return endItem();
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

private:
    void beginItem(int id, DWORD style, short x, short y, short cx, short cy)
    {
        if (words.size() % 2 != 0)
            add16(0);  // items start on a DWORD boundary
        add32(style | WS_CHILD | WS_VISIBLE);
        add32(0);
        add16(static_cast<WORD>(x));
        add16(static_cast<WORD>(y));
        add16(static_cast<WORD>(cx));
        add16(static_cast<WORD>(cy));
        add16(static_cast<WORD>(id));
    }
    DialogTemplate& endItem()
    {
        add16(0);  // no title
        add16(0);  // no creation data
        ++words[countAt];
        return *this;
    }
    void add16(WORD value) { words.push_back(value); }
    void add32(DWORD value)
    {
        add16(LOWORD(value));
        add16(HIWORD(value));
    }
    void addText(std::wstring_view text)
    {
        for (wchar_t c : text)
            add16(static_cast<WORD>(c));
        add16(0);
    }

    std::vector<WORD> words;
    size_t countAt = 0;
};
