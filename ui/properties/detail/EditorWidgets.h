#pragma once
// Small helpers the property editors share.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace zel::properties::detail
{
/** The text as UTF-16 code units (characters above U+FFFF as surrogate pairs), for comparisons
    that are fixed on code units. */
inline std::u16string ToUtf16Units(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t character : text)
    {
        const auto code = static_cast<char32_t>(character);
        if (code < 0x10000)
        {
            units.push_back(static_cast<char16_t>(code));
            continue;
        }
        const char32_t offset = code - 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
    return units;
}

inline juce::String ToJuce(const std::wstring& text)
{
    return juce::String(text.c_str());
}

inline std::wstring ToWide(const juce::String& text)
{
    return text.toWideCharPointer();
}

/** Outline and focused outline in the look and feel's transparent colour. */
inline void HideOutline(juce::TextEditor& editor)
{
    editor.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
}

inline void HideOutline(juce::ComboBox& box)
{
    box.setColour(juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    box.setColour(juce::ComboBox::focusedOutlineColourId, juce::Colours::transparentBlack);
}
} // namespace zel::properties::detail
