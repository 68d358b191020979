/*
 * Serves paragraph settings made of a single real. The constructor fixes key, host attribute class
 * and getter; Write reads through that getter, and ApplyToList adds the pending value under that
 * class, so getter and class must describe the same setting.
 */
#include "commonZi/TextAttributes/VyPRealAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyPRealAttr::VyPRealAttr(VyStyle* owner, const wchar_t* key, ClassID attributeClass, Getter getter)
    : VyKeyedAttributes(owner, key), attributeClass_(attributeClass), getter_(getter)
{
}

bool VyPRealAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (composition)
        Text() = VyAttrFields::RealText(((*composition).*getter_)());
    return VyAttributes::Write(position, document, parent);
}

bool VyPRealAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    // The result reports that a value was pending, not the outcome of Add.
    if (IsPending())
        VyAttrFields::Add<ITextAttrRealNumber>(*list, attributeClass_, VyAttrFields::ReadReal(GetValue()));
    return IsPending();
}
