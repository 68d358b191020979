/*
 * Writes the state of the paragraph border and, when it is on, its four stroke weights as one
 * text. A border that is off is a value here too, and goes through the base Write like the
 * weights.
 */
#include "commonZi/TextAttributes/VyPBoderStrokeAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ICompositionStyle.h"

using namespace hs;

VyPBoderStrokeAttr::VyPBoderStrokeAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PBorderStroke") {}

bool VyPBoderStrokeAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                               XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    using namespace VyAttrFields;
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (composition) {
        if (composition->GetBorderOn() == kFalse) {
            Text() = L"off";
        } else {
            PMReal top = 0;
            PMReal left = 0;
            PMReal bottom = 0;
            PMReal right = 0;
            composition->GetBorderStrokeWeights(&top, &left, &bottom, &right);
            // Behind the word on the order is top, left, bottom, right, as the host returns them.
            Text() = Join({L"on", RealText(top), RealText(left), RealText(bottom), RealText(right)});
        }
    }
    return VyAttributes::Write(position, document, parent);
}
