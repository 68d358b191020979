/*
 * Carries the point size between the host's composed style and decimal text. Write leaves the text
 * empty when the position has no style.
 */
#include "commonZi/TextAttributes/VyCFontSizeAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyCFontSizeAttr::VyCFontSizeAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CFONTSIZE") {}

bool VyCFontSizeAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    if (const IComposedStyle* style = QueryStyleAt(position))
        Text() = VyAttrFields::RealText(style->GetPointSize());
    return VyAttributes::Write(position, document, parent);
}

bool VyCFontSizeAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    // Only a pending value is parsed and added; without one the list stays untouched and the
    // result is false.
    if (IsPending())
        VyAttrFields::Add<ITextAttrRealNumber>(*list, ClassID{0x1B03}, VyAttrFields::ReadReal(GetValue()));
    return IsPending();
}
