#pragma once
// The selection host, plus what hover and the header ask for: the title tip and row tooltip calls,
// the texts handed to measuring, and a clock that each measuring call moves on.
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/SelectHost.h"

struct TipCall {
    listctrl::ListRect box;
    std::wstring text, toolTip;
};

struct RowToolTipCall {
    listctrl::ListRect row;
    std::wstring text;  // empty: hidden
};

class HoverHost : public SelectHost {
public:
    bool tipShows = true;  // what the window answers: the text does not fit
    std::vector<TipCall> tips;
    std::vector<RowToolTipCall> rowToolTips;
    std::vector<std::vector<std::wstring>> measured;  // the texts of each measureWidest call
    bool measureFails = false;
    uint32_t msPerMeasure = 0;

    bool showTitleTip(const listctrl::ListRect& box, const std::wstring& text,
                      const std::wstring& toolTip) override
    {
        tips.push_back({box, text, toolTip});
        return tipShows;
    }
    void showRowToolTip(const listctrl::ListRect& row, const std::wstring& text) override
    {
        rowToolTips.push_back({row, text});
    }
    void hideRowToolTip() override
    {
        if (rowToolTips.empty() || !rowToolTips.back().text.empty())
            rowToolTips.push_back({});
    }
    // 7 pixels a character, as the recording host measures single texts.
    int32_t measureWidest(listctrl::ListFont, const std::vector<std::wstring_view>& texts) override
    {
        now += msPerMeasure;
        measured.emplace_back(texts.begin(), texts.end());
        if (measureFails)
            return -1;
        size_t widest = 0;
        for (std::wstring_view text : texts)
            widest = text.size() > widest ? text.size() : widest;
        return 7 * static_cast<int32_t>(widest);
    }
};
