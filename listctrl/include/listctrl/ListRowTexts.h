#pragma once
// RowTexts: the texts of one row in one heap block, so a cell costs four bytes and its characters
// rather than a string object and an allocation of its own.
//
// Block layout, in 32-bit words: capacity (characters), count, the end offset of each text, then
// the characters of all texts one after the other.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace listctrl {

/// The texts of one row in one heap block; empty (no texts) until create succeeds.
class RowTexts {
public:
    RowTexts() = default;
    /// Takes the other's block; the other is left empty.
    RowTexts(RowTexts&& other) noexcept : block(std::exchange(other.block, nullptr)) {}
    /// Swaps blocks with the other.
    RowTexts& operator=(RowTexts&& other) noexcept
    {
        std::swap(block, other.block);
        return *this;
    }
    RowTexts(const RowTexts&) = delete;
    RowTexts& operator=(const RowTexts&) = delete;
    ~RowTexts() { std::free(block); }

    /// count empty texts and room for `capacity` characters; false when memory runs out.
    bool create(int32_t count, size_t capacity)
    {
        if (count < 0)
            return false;
        uint32_t* made = static_cast<uint32_t*>(std::calloc(1, bytesFor(count, capacity)));
        if (made == nullptr)
            return false;
        made[0] = static_cast<uint32_t>(capacity);
        made[1] = static_cast<uint32_t>(count);
        std::free(std::exchange(block, made));
        return true;
    }

    /// The number of texts; 0 before create.
    int32_t count() const { return block ? static_cast<int32_t>(block[1]) : 0; }

    /// Text `i`, valid until a text of the row changes; empty for a bad `i`.
    std::wstring_view text(int32_t i) const
    {
        if (i < 0 || i >= count())
            return {};
        const uint32_t start = i == 0 ? 0 : ends()[i - 1];
        return {chars() + start, ends()[i] - start};
    }

    /// Replaces text i; false (and nothing changed) when i is out of range or memory runs out.
    bool setText(int32_t i, std::wstring_view value)
    {
        if (i < 0 || i >= count() || value.size() > kMaxChars)
            return false;
        const std::wstring_view old = text(i);
        const size_t total = used();
        const size_t needed = total - old.size() + value.size();
        if (needed > kMaxChars)
            return false;
        // Room to grow, as a row is filled cell by cell; just enough when that much is not there.
        if (needed > block[0] && !reserve(needed + needed / 2) && !reserve(needed))
            return false;
        uint32_t* end = ends();
        wchar_t* base = chars();
        const uint32_t start = i == 0 ? 0 : end[i - 1];
        const uint32_t oldEnd = end[i];
        std::memmove(base + start + value.size(), base + oldEnd,
                     (total - oldEnd) * sizeof(wchar_t));
        if (!value.empty())
            std::memcpy(base + start, value.data(), value.size() * sizeof(wchar_t));
        const uint32_t newEnd = start + static_cast<uint32_t>(value.size());
        for (int32_t j = i; j < count(); ++j)
            end[j] = end[j] - oldEnd + newEnd;
        return true;
    }

    /// Gives back the room kept for growth (a row is usually filled once, just after it is added).
    void shrinkToFit()
    {
        if (block && block[0] > used())
            reserve(used());
    }

    /// Bytes of the block, for the memory figures.
    size_t bytes() const { return block ? bytesFor(count(), block[0]) : 0; }

private:
    static constexpr size_t kMaxChars = 0x7FFFFFFF / sizeof(wchar_t);

    static size_t bytesFor(int32_t count, size_t capacity)
    {
        return (2 + static_cast<size_t>(count)) * sizeof(uint32_t) + capacity * sizeof(wchar_t);
    }
    uint32_t* ends() const { return block + 2; }
    wchar_t* chars() const { return reinterpret_cast<wchar_t*>(block + 2 + block[1]); }
    size_t used() const { return count() == 0 ? 0 : ends()[count() - 1]; }

    bool reserve(size_t capacity)
    {
        void* grown = std::realloc(block, bytesFor(count(), capacity));
        if (grown == nullptr)
            return false;
        block = static_cast<uint32_t*>(grown);
        block[0] = static_cast<uint32_t>(capacity);
        return true;
    }

    uint32_t* block = nullptr;
};

}  // namespace listctrl
