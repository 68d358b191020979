#pragma once
// One font substitution: a family and style that the machine lacks and the font to use instead.

#include <string>
#include <vector>

class VyFontUsed
{
public:
    VyFontUsed(std::wstring family, std::wstring style, std::wstring replacement)
        : family_(std::move(family)), style_(std::move(style)), replacement_(std::move(replacement))
    {
    }
    virtual ~VyFontUsed() = default;

    const std::wstring& GetFamily() const { return family_; }
    const std::wstring& GetStyle() const { return style_; }
    /** A font name ("Arial Bold"), as the font manager takes it. */
    const std::wstring& GetReplacement() const { return replacement_; }

    /** The replacement of the first record whose family and style equal the pair exactly; empty
        when none does. */
    static std::wstring Lookup(const std::vector<VyFontUsed>& records, const std::wstring& family, const std::wstring& style);

private:
    std::wstring family_;
    std::wstring style_;
    std::wstring replacement_;
};
