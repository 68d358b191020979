/*
 * Searches the substitution records in order, so an earlier record wins over a later duplicate.
 */
#include "commonZi/TextAttributes/VyFontUsed.h"

std::wstring VyFontUsed::Lookup(const std::vector<VyFontUsed>& records, const std::wstring& family, const std::wstring& style)
{
    for (const VyFontUsed& record : records)
        if (record.GetFamily() == family && record.GetStyle() == style)
            return record.GetReplacement();
    return {};
}
