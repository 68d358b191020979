/*
 * Writes the colour of the paragraph border as text. The value exists only while the border is on:
 * otherwise Write returns false and never reaches the base class.
 */
#include "commonZi/TextAttributes/VyPBoderColorAttr.h"

#include "host/textattrs/ICompositionStyle.h"

using namespace hs;

VyPBoderColorAttr::VyPBoderColorAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PBorderColor") {}

bool VyPBoderColorAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                              XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (!composition || composition->GetBorderOn() == kFalse)
        return false;
    const UID colour = composition->GetBorderColor();
    // An invalid colour leaves the text empty, yet the base Write still runs.
    if (colour != kInvalidUID)
        Text() = ColourTextOrAuto(colour);
    return VyAttributes::Write(position, document, parent);
}
