/*
 * Turns one yes-or-no getter of the composition style into "on" or "off", and pending text back
 * into a boolean attribute of the given class.
 */
#include "commonZi/TextAttributes/VyCSwitchAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyCSwitchAttr::VyCSwitchAttr(VyStyle* owner, const wchar_t* key, Getter getter, ClassID attributeClass)
    : VyKeyedAttributes(owner, key), getter_(getter), attributeClass_(attributeClass)
{
}

bool VyCSwitchAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (composition)
        Text() = ((*composition).*getter_)() ? L"on" : L"off";
    return VyAttributes::Write(position, document, parent);
}

bool VyCSwitchAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    // The comparison is exact, so "On" or "1" applies false just as "off" does; without a pending
    // value nothing is added.
    if (IsPending())
        VyAttrFields::Add<ITextAttrBoolean>(*list, attributeClass_, GetValue() == L"on" ? kTrue : kFalse);
    return IsPending();
}
