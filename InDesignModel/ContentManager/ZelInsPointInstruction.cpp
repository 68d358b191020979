/*
 * Recognises the text form of an insertion point by its prefix and reads the id behind it into the
 * caller's record.
 */
#include "InDesignModel/ContentManager/ZelInsPointInstruction.h"

#include "common/VyConversions.h"

#include <string>

namespace {

constexpr std::u16string_view kPrefix = u"<@VyLEI@>";

} // namespace

void InitInsPointInstruction(ZelInsPointInstruction& record)
{
    record.isInsertionPoint = 0;
    record.id = 0;
}

void ParseInsPointInstruction(const hs::WideString& text, ZelInsPointInstruction& record)
{
    record.isInsertionPoint = 0;
    const std::u16string& units = text.GetUTF16();
    if (units.size() < kPrefix.size() || std::u16string_view(units).substr(0, kPrefix.size()) != kPrefix)
        return;
    try {
        const std::wstring wide = text.GetWString();
        const std::size_t start = kPrefix.size();
        // The prefix is 9 units, so a 12-unit text ending in "42>" gives substr(9, 2), "42";
        // without a unit before the closing one the id text is empty.
        const std::wstring idText = wide.size() > start + 1 ? wide.substr(start, wide.size() - start - 1) : std::wstring();
        record.id = ParseIntForLocale(idText, "C");
        record.isInsertionPoint = 1;
    } catch (...) {
        record.isInsertionPoint = 0;
        record.id = 0;
    }
}
