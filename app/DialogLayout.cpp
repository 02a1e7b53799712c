#include "DialogLayout.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace pelloran {

namespace {

// Far beyond any screen, and small enough that no sum of two overflows.
constexpr int coordinateLimit = 1'000'000;
constexpr int widthLimit = 100'000;
constexpr int columnLimit = 1'000;

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// The whole text as a whole number within [-limit, limit].
std::optional<int> numberOf(std::string_view text, int limit)
{
    text = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < -limit || value > limit)
        return std::nullopt;
    return value;
}

std::vector<int> widthsOf(std::string_view text)
{
    std::vector<int> widths;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::optional<int> width = numberOf(text.substr(0, comma), widthLimit);
        if (!width || *width < 0 || widths.size() >= columnLimit)
            return {};
        widths.push_back(*width);
        if (comma == std::string_view::npos)
            return widths;
        text.remove_prefix(comma + 1);
    }
}

enum class Section { none, window, used, free };

Section sectionNamed(std::string_view name)
{
    if (sameWord(name, "Window"))
        return Section::window;
    if (sameWord(name, "Used Tags"))
        return Section::used;
    if (sameWord(name, "Free Tags"))
        return Section::free;
    return Section::none;
}

void readListValue(ListLayout& list, std::string_view key, std::string_view value)
{
    if (sameWord(key, "Widths")) {
        list.widths = widthsOf(value);
    } else if (sameWord(key, "SortColumn")) {
        const std::optional<int> column = numberOf(value, columnLimit);
        list.sortColumn = column && *column >= 0 ? column : std::nullopt;
    } else if (sameWord(key, "SortAscending")) {
        const std::optional<int> flag = numberOf(value, 1);
        list.sortAscending = !flag || *flag != 0;
    }
}

struct WindowEdges {
    std::optional<int> left, top, right, bottom;

    void read(std::string_view key, std::string_view value)
    {
        for (auto [name, edge] : {std::pair{"Left", &left}, std::pair{"Top", &top},
                                  std::pair{"Right", &right}, std::pair{"Bottom", &bottom}})
            if (sameWord(key, name))
                *edge = numberOf(value, coordinateLimit);
    }
    std::optional<ScreenRect> rect() const
    {
        if (!left || !top || !right || !bottom || *right <= *left || *bottom <= *top)
            return std::nullopt;
        return ScreenRect{*left, *top, *right, *bottom};
    }
};

void appendList(std::string& text, const char* name, const ListLayout& list)
{
    text += "\r\n[";
    text += name;
    text += "]\r\n";
    if (!list.widths.empty()) {
        text += "Widths=";
        for (std::size_t i = 0; i < list.widths.size(); ++i) {
            if (i != 0)
                text += ',';
            text += std::to_string(list.widths[i]);
        }
        text += "\r\n";
    }
    if (list.sortColumn) {
        text += "SortColumn=";
        text += std::to_string(*list.sortColumn);
        text += "\r\n";
        text += list.sortAscending ? "SortAscending=1\r\n" : "SortAscending=0\r\n";
    }
}

// The start of a span of `length` within [low, high), kept at `low` where it does not fit.
int fittedStart(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

}  // namespace

DialogLayout parseLayout(std::string_view text)
{
    DialogLayout layout;
    WindowEdges edges;
    Section section = Section::none;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = sectionNamed(trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = line.substr(equals + 1);
        switch (section) {
            case Section::window:
                edges.read(key, value);
                break;
            case Section::used:
                readListValue(layout.used, key, value);
                break;
            case Section::free:
                readListValue(layout.free, key, value);
                break;
            case Section::none:
                break;
        }
    }
    layout.window = edges.rect();
    // An order means nothing without its column.
    for (ListLayout* list : {&layout.used, &layout.free})
        if (!list->sortColumn)
            list->sortAscending = true;
    return layout;
}

std::string composeLayout(const DialogLayout& layout)
{
    std::string text;
    if (layout.window) {
        const ScreenRect& r = *layout.window;
        text += "[Window]\r\n";
        for (auto [name, edge] : {std::pair{"Left", r.left}, std::pair{"Top", r.top},
                                  std::pair{"Right", r.right}, std::pair{"Bottom", r.bottom}}) {
            text += name;
            text += '=';
            text += std::to_string(edge);
            text += "\r\n";
        }
    }
    appendList(text, "Used Tags", layout.used);
    appendList(text, "Free Tags", layout.free);
    if (text.starts_with("\r\n"))
        text.erase(0, 2);
    return text;
}

ScreenRect placedFrame(ScreenRect saved, int minimumWidth, int minimumHeight,
                       const std::optional<ScreenRect>& workArea)
{
    int width = std::max(saved.width(), minimumWidth);
    int height = std::max(saved.height(), minimumHeight);
    int left = saved.left;
    int top = saved.top;
    if (workArea) {
        width = std::max(std::min(width, workArea->width()), minimumWidth);
        height = std::max(std::min(height, workArea->height()), minimumHeight);
        left = fittedStart(left, width, workArea->left, workArea->right);
        top = fittedStart(top, height, workArea->top, workArea->bottom);
    }
    return ScreenRect{left, top, left + width, top + height};
}

}  // namespace pelloran
