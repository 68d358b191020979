/*
 * Accepts or refuses an edit by parsing the text it would produce; the parsed number is discarded,
 * and std::bad_cast means refusal.
 */
#include "ui/toolkit/JuceDecimalFilter.h"

#include "common/VyConversions.h"
#include "ui/toolkit/detail/WouldBeText.h"

#include <typeinfo>

JuceDecimalFilter::JuceDecimalFilter() = default;

JuceDecimalFilter::~JuceDecimalFilter() = default;

juce::String JuceDecimalFilter::filterNewText(juce::TextEditor& editor, const juce::String& newInput)
{
    try
    {
        ParseXmlDouble(zel::toolkit::detail::WouldBeText(editor, newInput).c_str(), "C");
        return newInput;
    }
    catch (const std::bad_cast&)
    {
        // An empty string makes the editor insert nothing.
        return {};
    }
}
