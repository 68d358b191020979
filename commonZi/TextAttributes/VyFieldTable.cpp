/*
 * Spreads the fields of one text value over host attributes, one per table row. The row's kind
 * decides both how the field is parsed and which attribute type carries it. The last number read
 * is kept so that later rows can reuse it when the fields run out.
 */
#include "commonZi/TextAttributes/VyFieldTable.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ITextAttrValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace hs;

namespace {

bool IsRealField(VyFieldKind kind)
{
    return kind == VyFieldKind::Real || kind == VyFieldKind::Percent;
}

// A whole-number field takes the value's integer part, held within int32; a value out of that range
// (only a real field before it can give one) is clamped rather than converted.
int32 WholeNumber(double number)
{
    // NaN passes through clamp unchanged, and converting it to int32 would be undefined.
    if (std::isnan(number))
        return 0;
    constexpr double lowest = std::numeric_limits<int32>::min();
    constexpr double highest = std::numeric_limits<int32>::max();
    // The cast drops the fraction: 2.7 gives 2, -2.7 gives -2, and 1e12 is held at 2147483647.
    return static_cast<int32>(std::clamp(number, lowest, highest));
}

bool AddFieldAttribute(AttributeBossList& list, const VyFieldRow& row, double number)
{
    const int32 whole = WholeNumber(number);
    switch (row.kind) {
    case VyFieldKind::Int32:
        return VyAttrFields::Add<ITextAttrHyphenMode>(list, row.attributeClass, whole);
    case VyFieldKind::Int16:
        // Only the low 16 bits survive: 70000 becomes 4464.
        return VyAttrFields::Add<ITextAttrInt16>(list, row.attributeClass, static_cast<int16>(whole));
    case VyFieldKind::Switch:
        return VyAttrFields::Add<ITextAttrBoolean>(list, row.attributeClass, static_cast<bool16>(static_cast<int16>(whole)));
    case VyFieldKind::Real:
        return VyAttrFields::Add<ITextAttrRealNumber>(list, row.attributeClass, number);
    case VyFieldKind::Percent:
        return VyAttrFields::Add<ITextAttrRealNumber>(list, row.attributeClass, number / 100.0);
    case VyFieldKind::Enumeration:
        return VyAttrFields::Add<ITextAttrAlignment>(list, row.attributeClass, whole);
    case VyFieldKind::KeepMode:
        return VyAttrFields::Add<ITextAttrKeepMode>(list, row.attributeClass, whole);
    case VyFieldKind::Inverted:
        // Tests the whole number, not its low 16 bits, so 65536 clears this switch although a
        // Switch row would turn it into 0.
        return VyAttrFields::Add<ITextAttrBoolean>(list, row.attributeClass, whole == 0 ? kTrue : kFalse);
    }
    return false;
}

}  // namespace

void VyApplyFieldTable(AttributeBossList& list, const std::vector<std::wstring>& fields, std::span<const VyFieldRow> table)
{
    if (fields.empty())
        return;
    double last = 0.0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Keeps the number as read, before any division by 100. With the fields "12" and "50" and
        // the rows Int32, Percent, Real, the attributes get 12, 0.5 and 50.
        if (i < fields.size())
            last = IsRealField(table[i].kind) ? VyAttrFields::ReadReal(fields[i]) : VyAttrFields::ReadInt(fields[i]);
        if (!AddFieldAttribute(list, table[i], last))
            return;
    }
}
