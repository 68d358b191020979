/*
 * Exchanges one paragraph switch between the host's grid alignment style and an on/off text. Write
 * fills the text from the style at a position and hands on to the base class; ApplyToList turns a
 * pending text into a boolean host attribute.
 */
#include "commonZi/TextAttributes/VyPAlignBLineAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/IGridAlignmentStyle.h"
#include "host/textattrs/ITextAttrValue.h"

using namespace hs;

VyPAlignBLineAttr::VyPAlignBLineAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PALIGNBLINE") {}

bool VyPAlignBLineAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
                              XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<IGridAlignmentStyle> grid(QueryStyleAt(position), IID_IGRIDALIGNMENTSTYLE);
    // Without the interface the text stays empty and the base Write still runs.
    if (grid)
        Text() = grid->GetValue1() == 1 ? L"on" : L"off";
    return VyAttributes::Write(position, document, parent);
}

bool VyPAlignBLineAttr::ApplyToList(std::shared_ptr<AttributeBossList> list)
{
    if (IsPending())
        VyAttrFields::Add<ITextAttrBool>(*list, ClassID{0x4266}, GetValue() == L"on");
    return IsPending();
}
