#pragma once
// The text a text field would hold after an insertion (shared by the numeric input filters).

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace zel::toolkit::detail
{
/** The editor's text with its highlighted range replaced by the input, as wide text. */
inline std::wstring WouldBeText(juce::TextEditor& editor, const juce::String& newInput)
{
    const juce::String text = editor.getText();
    const juce::Range<int> replaced = editor.getHighlightedRegion();
    const juce::String result =
        text.substring(0, replaced.getStart()) + newInput + text.substring(replaced.getEnd());
    return result.toWideCharPointer();
}
} // namespace zel::toolkit::detail
