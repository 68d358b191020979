#include "commonZi/TextAttributes/VyFieldTable.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

namespace {

bool IsRealField(VyFieldKind kind)
{
    return kind == VyFieldKind::Real || kind == VyFieldKind::Percent;
}

bool AddFieldAttribute(AttributeBossList& list, const VyFieldRow& row, double number)
{
    const auto whole = static_cast<int32>(number);
    switch (row.kind) {
    case VyFieldKind::Int32:
        return VyAttrFields::Add<ITextAttrHyphenMode>(list, row.attributeClass, whole);
    case VyFieldKind::Int16:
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
        if (i < fields.size())
            last = IsRealField(table[i].kind) ? VyAttrFields::ReadReal(fields[i]) : VyAttrFields::ReadInt(fields[i]);
        if (!AddFieldAttribute(list, table[i], last))
            return;
    }
}
