/*
 * Writes the name of the character style found at a position, and leaves the text empty when no
 * style information is found.
 */
#include "commonZi/TextAttributes/VyCStyleNameAttr.h"

#include "commonZi/TextAttributes/VyCharStyleAt.h"
#include "host/styles/IStyleInfo.h"

using namespace hs;

VyCStyleNameAttr::VyCStyleNameAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"CSTYLENAME") {}

bool VyCStyleNameAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // Cleared first so that the previous run's name cannot stay.
    Text().clear();
    const InterfacePtr<IStyleInfo> info(VyAppliedCharStyle(*this, position), IID_ISTYLEINFO);
    if (info)
        Text() = info->GetName().GetWString();
    return VyAttributes::Write(position, document, parent);
}
