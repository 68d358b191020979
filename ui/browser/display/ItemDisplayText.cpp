/*
 * Builds the strings for headers and cells: fixed words and flags go through Translate, while item
 * names and ids are shown untranslated.
 */
#include "ui/browser/display/ItemDisplayText.h"

#include "common/VyTranslations.h"
#include "ui/browser/ZelItem.h"

juce::String ItemDisplayWord(const wchar_t* messageId)
{
    return ItemDisplayText(Translate(messageId));
}

juce::String ItemDisplayText(const std::wstring& text)
{
    return juce::String(text.c_str());
}

juce::String ItemDisplayFlag(bool set)
{
    return ItemDisplayWord(set ? L"True" : L"false");
}

juce::String ItemDisplayColumnTitle(std::span<const juce::String> titles, int column)
{
    // With three titles, columns 0 to 2 give a title, while -1 and 3 give an empty string.
    if (column < 0 || static_cast<std::size_t>(column) >= titles.size())
        return {};
    return titles[static_cast<std::size_t>(column)];
}

juce::String ItemNameOrIdText(const ZelItem& item, int column)
{
    if (column == 0)
        return ItemDisplayText(item.GetName());
    return column == 1 ? juce::String(item.GetId()) : juce::String();
}
