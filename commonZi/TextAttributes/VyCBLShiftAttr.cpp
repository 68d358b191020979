/*
 * Renders the baseline shift from the composed style and applies it as a real-number attribute,
 * reversing the sign in both directions so that a round trip restores the host's value.
 */
#include "commonZi/TextAttributes/VyCBLShiftAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyCBLShiftAttr::VyCBLShiftAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CBLSHIFT") {}

bool VyCBLShiftAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // The text still holds the previous run's rendering. Without a style it stays empty and the
    // base Write appends nothing.
    Text().clear();
    // 0 - x rather than -x, so that no shift is written "0" and not "-0".
    if (const IComposedStyle* style = QueryStyleAt(position))
        Text() = VyAttrFields::RealText(0.0 - style->GetBaselineShift());
    return VyAttributes::Write(position, document, parent);
}

bool VyCBLShiftAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    // The number is read before the attribute is made, so text that is not a number raises with
    // the list unchanged.
    if (IsPending())
        VyAttrFields::Add<ITextAttrRealNumber>(*list, ClassID{0x1B10}, 0.0 - VyAttrFields::ReadReal(GetValue()));
    return IsPending();
}
