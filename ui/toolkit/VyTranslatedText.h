#pragma once
// A translated message as a JUCE string.

#include <juce_core/juce_core.h>

#include "common/VyTranslations.h"

/** The translation of the message, as the text of a JUCE control or box. */
inline juce::String TranslatedText(const wchar_t* messageId)
{
    return juce::String(Translate(messageId).c_str());
}
