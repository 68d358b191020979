/*
 * Serves both drop cap counts with one implementation. The lines flag selects the count that Write
 * puts out, while ApplyToList goes by the attribute class alone, so a subclass must pass a flag
 * and a class that mean the same count.
 */
#include "commonZi/TextAttributes/VyPDropCapAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyPDropCapAttr::VyPDropCapAttr(VyStyle* owner, const wchar_t* key, ClassID attributeClass, bool lines)
    : VyKeyedAttributes(owner, key), attributeClass_(attributeClass), lines_(lines)
{
}

bool VyPDropCapAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (composition) {
        int16 characters = 0;
        int16 lines = 0;
        composition->GetDropCap(&characters, &lines);
        Text() = VyAttrFields::IntText(lines_ ? lines : characters);
    }
    return VyAttributes::Write(position, document, parent);
}

bool VyPDropCapAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    // The number is narrowed to 16 bits, so only -32768 to 32767 arrive unchanged.
    if (IsPending())
        VyAttrFields::Add<ITextAttrInt16>(*list, attributeClass_, static_cast<int16>(VyAttrFields::ReadInt(GetValue())));
    return IsPending();
}
