/*
 * Moves the column-span settings between host and text with one table serving both directions.
 * Write queries the run value of each row in turn and joins the texts only when all rows answered.
 * ApplyToList splits a pending value and applies it through the same table.
 */
#include "commonZi/TextAttributes/VyPSpanColumnAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyFieldTable.h"
#include "host/textattrs/ITextAttrValue.h"

#include <array>

using namespace hs;

namespace {

// Row order is the field order of the text in both directions. Write treats each kind other than
// Int16 as a real, so a row of a further kind needs its own branch there.
constexpr std::array<VyFieldRow, 6> kSpanColumnFields = {{
    {ClassID{0x1BBD}, VyFieldKind::Int16},
    {ClassID{0x1BBE}, VyFieldKind::Int16},
    {ClassID{0x1BC3}, VyFieldKind::Real},
    {ClassID{0x1BC4}, VyFieldKind::Real},
    {ClassID{0x1BBF}, VyFieldKind::Real},
    {ClassID{0x1BC0}, VyFieldKind::Real},
}};

}  // namespace

VyPSpanColumnAttr::VyPSpanColumnAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"SPANCOL") {}

bool VyPSpanColumnAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                              XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    std::vector<std::wstring> fields;
    for (const VyFieldRow& row : kSpanColumnFields) {
        if (row.kind == VyFieldKind::Int16) {
            const auto value = QueryRunValue<ITextAttrInt16>(position, row.attributeClass);
            if (!value)
                break;
            fields.push_back(VyAttrFields::IntText(value->Get()));
        } else {
            const auto value = QueryRunValue<ITextAttrRealNumber>(position, row.attributeClass);
            if (!value)
                break;
            fields.push_back(VyAttrFields::RealText(value->Get()));
        }
    }
    // A value is written whole or not at all: if the third query finds nothing, the loop ends with
    // 2 fields of 6 and the text stays empty.
    if (fields.size() == kSpanColumnFields.size())
        Text() = VyAttrFields::Join(fields);
    return VyAttributes::Write(position, document, parent);
}

bool VyPSpanColumnAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (IsPending())
        VyApplyFieldTable(*list, VyAttrFields::Split(GetValue()), kSpanColumnFields);
    return IsPending();
}
