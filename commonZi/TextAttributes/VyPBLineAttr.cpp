/*
 * Converts the paragraph's baseline grid setting to an on/off text and back. The text has two
 * states only, so Write puts every nonzero setting down as on.
 */
#include "commonZi/TextAttributes/VyPBLineAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyPBLineAttr::VyPBLineAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PBLINE") {}

bool VyPBLineAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ICompositionStyle> composition(QueryCompositionStyleAt(position));
    if (composition)
        Text() = composition->GetBaselineGrid() != 0 ? L"on" : L"off";
    return VyAttributes::Write(position, document, parent);
}

bool VyPBLineAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    // Only the exact word off gives 0; any other pending text gives 2.
    if (IsPending())
        VyAttrFields::Add<ITextAttrGridAlignment>(*list, ClassID{0x1B73}, GetValue() == L"off" ? 0 : 2);
    return IsPending();
}
