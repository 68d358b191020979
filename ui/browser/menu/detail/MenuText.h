#pragma once
// The translated texts of the popup menus and their boxes, as JUCE strings.

#include <juce_core/juce_core.h>

#include "common/VyTranslations.h"

inline juce::String MenuText(const wchar_t* messageId)
{
    return juce::String(Translate(messageId).c_str());
}
