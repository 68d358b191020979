/*
 * Carries nine hyphenation settings of a paragraph in one text. Write reads them from the
 * hyphenation style and joins them in a fixed order; ApplyToList splits a pending text and hands
 * it on with kHyphenFields, which names the host attribute and the kind of each field. The two
 * sides meet only by position, so a change to the order in Write needs the same change in the
 * table.
 */
#include "commonZi/TextAttributes/VyPHyphenAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyFieldTable.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/IHyphenationStyle.h"

#include <array>

using namespace hs;

namespace {

// Row and field share their index. The last two rows are Inverted to match Write, which puts a
// setting of 1 down as 0.
constexpr std::array<VyFieldRow, 9> kHyphenFields = {{
    {ClassID{0x1B1F}, VyFieldKind::Int32},
    {ClassID{0x1B23}, VyFieldKind::Int16},
    {ClassID{0x1B20}, VyFieldKind::Int16},
    {ClassID{0x1B21}, VyFieldKind::Int16},
    {ClassID{0x1B14}, VyFieldKind::Int16},
    {ClassID{0x1B25}, VyFieldKind::Real},
    {ClassID{0x1B22}, VyFieldKind::Switch},
    {ClassID{0x1B68}, VyFieldKind::Inverted},
    {ClassID{0x1B85}, VyFieldKind::Inverted},
}};

}  // namespace

VyPHyphenAttr::VyPHyphenAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PHYPHEN") {}

bool VyPHyphenAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    using namespace VyAttrFields;
    Text().clear();
    const InterfacePtr<IHyphenationStyle> hyphenation(QueryStyleAt(position), IID_IHYPHENATIONSTYLE);
    // Without the style the text stays empty, with no separators in it.
    if (hyphenation) {
        // The last-word and across-columns switches are written inverted.
        Text() = Join({IntText(hyphenation->GetHyphenate()), IntText(hyphenation->GetMinWordLength()),
                       IntText(hyphenation->GetAfterFirst()), IntText(hyphenation->GetBeforeLast()),
                       IntText(hyphenation->GetHyphenLimit()), RealText(hyphenation->GetZone()),
                       hyphenation->GetHyphenateCapitalized() == 1 ? L"1" : L"0",
                       hyphenation->GetHyphenateLastWord() != 1 ? L"1" : L"0",
                       hyphenation->GetHyphenateAcrossColumns() != 1 ? L"1" : L"0"});
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyPHyphenAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (IsPending())
        VyApplyFieldTable(*list, VyAttrFields::Split(GetValue()), kHyphenFields);
    return IsPending();
}
