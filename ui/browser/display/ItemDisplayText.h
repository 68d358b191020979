#pragma once
// The texts item displays put in their column headers and cells.

#include <juce_core/juce_core.h>

#include <span>
#include <string>

class ZelItem;

/** The translation of a fixed word or title, as a JUCE string. */
juce::String ItemDisplayWord(const wchar_t* messageId);

/** An item's wide text as a JUCE string. */
juce::String ItemDisplayText(const std::wstring& text);

/** "True" when set, else "false", translated. */
juce::String ItemDisplayFlag(bool set);

/** The title of the column from a kind's table of titles; empty for a column outside it. */
juce::String ItemDisplayColumnTitle(std::span<const juce::String> titles, int column);

/** The shared first two columns of many kinds: 0 the name, 1 the id; empty for any other column. */
juce::String ItemNameOrIdText(const ZelItem& item, int column);
