#pragma once
// The comparisons every item display sorts its columns with.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

class ZelItem;

/** -1, 0 or 1 as a is below, equal to or above b; 64-bit, so no difference can overflow. Booleans
    count as 0 and 1. */
int CompareItemNumbers(std::int64_t a, std::int64_t b);

/** Natural order without case: runs of digits compare by value ("item9" before "item10"). */
int CompareItemTexts(const juce::String& a, const juce::String& b);

/** The same order for wide texts, without building toolkit strings: what sorting a column by its
    texts compares many times per item. A text ends at its first null character, as a toolkit string
    made from it would. */
int CompareItemTexts(const std::wstring& a, const std::wstring& b);

/** The same order for null-terminated wide texts. */
int CompareItemTexts(const wchar_t* a, const wchar_t* b);

/** The server's date or date-time text as seconds since the epoch (UTC, "C" locale), from
    "%Y-%m-%d %H:%M:%S", else "%Y-%m-%d %H:%M", else "%Y-%m-%d"; 0 for text that reads as none. */
std::int64_t ItemDateToSeconds(const std::string& text);

/** CompareItemNumbers of the two dates' seconds. */
int CompareItemDates(const std::string& a, const std::string& b);

/** The shared first two columns of many kinds: 0 the names in natural order, 1 the ids; 0 for any
    other column. */
int CompareItemNameOrId(const ZelItem& a, const ZelItem& b, int column);
