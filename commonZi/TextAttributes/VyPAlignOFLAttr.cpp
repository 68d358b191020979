/*
 * Writes a grid alignment switch as on/off text. The way back is a stub by design: ApplyToList
 * reports whether a value is pending and leaves the list untouched.
 */
#include "commonZi/TextAttributes/VyPAlignOFLAttr.h"

#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/IGridAlignmentStyle.h"

using namespace hs;

VyPAlignOFLAttr::VyPAlignOFLAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PALIGNOFL") {}

bool VyPAlignOFLAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<IGridAlignmentStyle> grid(QueryStyleAt(position), IID_IGRIDALIGNMENTSTYLE);
    // Any nonzero value counts as on; without the interface the text stays empty.
    if (grid)
        Text() = grid->GetValue2() != 0 ? L"on" : L"off";
    return VyAttributes::Write(position, document, parent);
}

// No host attribute carries this switch: the value stays pending and nothing is added.
bool VyPAlignOFLAttr::ApplyToList(std::shared_ptr<AttributeBossList>)
{
    return IsPending();
}
