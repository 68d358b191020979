/*
 * Carries the spacing, scaling, auto leading and single-word justification of a paragraph in one
 * text of eleven fields. Write collects them from three interfaces of the same style; ApplyToList
 * splits a pending text and lets kJustifyFields assign each field to its host attribute.
 */
#include "commonZi/TextAttributes/VyPJustifyAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyFieldTable.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ISpacingStyle.h"

#include <array>

using namespace hs;

namespace {

// The rows stand in the order in which Write pushes the fields: ten percentages, then the
// enumeration.
constexpr std::array<VyFieldRow, 11> kJustifyFields = {{
    {ClassID{0x1B2F}, VyFieldKind::Percent},
    {ClassID{0x1B2D}, VyFieldKind::Percent},
    {ClassID{0x1B2E}, VyFieldKind::Percent},
    {ClassID{0x1B32}, VyFieldKind::Percent},
    {ClassID{0x1B30}, VyFieldKind::Percent},
    {ClassID{0x1B31}, VyFieldKind::Percent},
    {ClassID{0x1B35}, VyFieldKind::Percent},
    {ClassID{0x1B33}, VyFieldKind::Percent},
    {ClassID{0x1B34}, VyFieldKind::Percent},
    {ClassID{0x1B1A}, VyFieldKind::Percent},
    {ClassID{0x1B6B}, VyFieldKind::Enumeration},
}};

// Scale of the ten real fields, so that a factor of 1.2 is written as 120.
constexpr double kJustifyPercent = 100.0;

}  // namespace

VyPJustifyAttr::VyPJustifyAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PJUSTIFY") {}

bool VyPJustifyAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    using namespace VyAttrFields;
    Text().clear();
    IComposedStyle* style = QueryStyleAt(position);
    const InterfacePtr<ISpacingStyle> spacing(style, IID_ISPACINGSTYLE);
    const InterfacePtr<ICompositionStyle> composition(style, IID_ICOMPOSITIONSTYLE);
    // Both interfaces are required, because a text with some fields absent would shift the others.
    if (spacing && composition) {
        // Three groups of three: word spacing in 0 to 2, letter spacing in 3 to 5, glyph scaling
        // in 6 to 8. The index order is the field order.
        std::array<PMReal, 9> reals{};
        spacing->GetWordSpacing(&reals[0], &reals[1], &reals[2]);
        spacing->GetLetterSpacing(&reals[3], &reals[4], &reals[5]);
        spacing->GetGlyphScaling(&reals[6], &reals[7], &reals[8]);
        std::vector<std::wstring> fields;
        for (const PMReal real : reals)
            fields.push_back(ScaledRealText(real, kJustifyPercent));
        fields.push_back(ScaledRealText(style->GetAutoLeadingFactor(), kJustifyPercent));
        fields.push_back(IntText(composition->GetSingleWordJustification()));
        Text() = Join(fields);
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyPJustifyAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (IsPending())
        VyApplyFieldTable(*list, VyAttrFields::Split(GetValue()), kJustifyFields);
    return IsPending();
}
