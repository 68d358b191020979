/*
 * Accepts or refuses an edit by parsing the text it would produce; the parsed integer is
 * discarded, and std::bad_cast means refusal.
 */
#include "ui/toolkit/JuceIntegerFilter.h"

#include "common/VyConversions.h"
#include "ui/toolkit/detail/WouldBeText.h"

#include <typeinfo>

JuceIntegerFilter::JuceIntegerFilter() = default;

JuceIntegerFilter::~JuceIntegerFilter() = default;

juce::String JuceIntegerFilter::filterNewText(juce::TextEditor& editor, const juce::String& newInput)
{
    try
    {
        ParseIntForLocale(zel::toolkit::detail::WouldBeText(editor, newInput), "C");
        return newInput;
    }
    catch (const std::bad_cast&)
    {
        // An empty string makes the editor insert nothing.
        return {};
    }
}
