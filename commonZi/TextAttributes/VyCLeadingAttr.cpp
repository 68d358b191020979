/*
 * Carries the leading between the composed style and text, with "auto" standing in for the number
 * in both directions.
 */
#include "commonZi/TextAttributes/VyCLeadingAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyCLeadingAttr::VyCLeadingAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CLEADING") {}

bool VyCLeadingAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    // The automatic flag is asked first, so the style's numeric leading is not written while it is
    // set.
    if (const IComposedStyle* style = QueryStyleAt(position))
        Text() = style->GetAutoLeading() ? L"auto" : VyAttrFields::RealText(style->GetLeading());
    return VyAttributes::Write(position, document, parent);
}

bool VyCLeadingAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (IsPending()) {
        // "auto" must be caught before ReadReal; "14.5" becomes 14.5, "auto" becomes -1.
        const PMReal leading = GetValue() == L"auto" ? -1.0 : VyAttrFields::ReadReal(GetValue());
        VyAttrFields::Add<ITextAttrRealNumber>(*list, ClassID{0x1B1B}, leading);
    }
    return IsPending();
}
