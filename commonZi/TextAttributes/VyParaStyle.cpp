/*
 * Assembles the container for paragraph formatting and ties it to the host's paragraph styles. The
 * constructor gives the base a maker for the style-name attribute and fills the list with the
 * others, whose order then governs writing, reading and applying. Write and ApplyNamedStyle pass
 * on to the named-style base, the latter with the paragraph-specific manager and strand.
 */
#include "commonZi/TextAttributes/VyParaStyle.h"

#include "commonZi/TextAttributes/VyPAlignAttr.h"
#include "commonZi/TextAttributes/VyPAlignBLineAttr.h"
#include "commonZi/TextAttributes/VyPAlignOFLAttr.h"
#include "commonZi/TextAttributes/VyPBLineAttr.h"
#include "commonZi/TextAttributes/VyPBNAttr.h"
#include "commonZi/TextAttributes/VyPBoderColorAttr.h"
#include "commonZi/TextAttributes/VyPBoderStrokeAttr.h"
#include "commonZi/TextAttributes/VyPDCCharsAttr.h"
#include "commonZi/TextAttributes/VyPDCLinesAttr.h"
#include "commonZi/TextAttributes/VyPFLIndentAttr.h"
#include "commonZi/TextAttributes/VyPHyphenAttr.h"
#include "commonZi/TextAttributes/VyPJustifyAttr.h"
#include "commonZi/TextAttributes/VyPKOptionsAttr.h"
#include "commonZi/TextAttributes/VyPLIndentAttr.h"
#include "commonZi/TextAttributes/VyPLLIndentAttr.h"
#include "commonZi/TextAttributes/VyPRIndentAttr.h"
#include "commonZi/TextAttributes/VyPRuleAttr.h"
#include "commonZi/TextAttributes/VyPSAfterAttr.h"
#include "commonZi/TextAttributes/VyPSBeforeAttr.h"
#include "commonZi/TextAttributes/VyPSpanColumnAttr.h"
#include "commonZi/TextAttributes/VyPStyleNameAttr.h"
#include "commonZi/TextAttributes/VyPTabsAttr.h"
#include "host/styles/StyleIDs.h"
#include "host/text/TextIDs.h"

using namespace hs;

// The style name is not added to the list below; it reaches the base through the maker function
// instead.
VyParaStyle::VyParaStyle(IDocument* context) : VyNamedStyle(context, &MakeStyleName<VyPStyleNameAttr>)
{
    // Each attribute gets this container as its owner argument, while the container holds it by
    // unique_ptr, so it is destroyed with the container.
    AddAttribute(std::make_unique<VyPAlignAttr>(this));
    AddAttribute(std::make_unique<VyPLIndentAttr>(this));
    AddAttribute(std::make_unique<VyPRIndentAttr>(this));
    AddAttribute(std::make_unique<VyPFLIndentAttr>(this));
    AddAttribute(std::make_unique<VyPLLIndentAttr>(this));
    AddAttribute(std::make_unique<VyPSAfterAttr>(this));
    AddAttribute(std::make_unique<VyPSBeforeAttr>(this));
    AddAttribute(std::make_unique<VyPDCCharsAttr>(this));
    AddAttribute(std::make_unique<VyPDCLinesAttr>(this));
    AddAttribute(std::make_unique<VyPAlignBLineAttr>(this));
    AddAttribute(std::make_unique<VyPAlignOFLAttr>(this));
    // Both rules answer to "PRULE". A value starting with "below" is refused by the first and
    // taken by the second, whereas VyStyle::FindAttribute stops at the first, the rule above.
    // Another attribute that reuses a key must likewise refuse values that are not its own, or the
    // earlier one takes them.
    AddAttribute(std::make_unique<VyPRuleAttr>(this, true));
    AddAttribute(std::make_unique<VyPRuleAttr>(this, false));
    AddAttribute(std::make_unique<VyPKOptionsAttr>(this));
    AddAttribute(std::make_unique<VyPTabsAttr>(this));
    AddAttribute(std::make_unique<VyPBLineAttr>(this));
    AddAttribute(std::make_unique<VyPHyphenAttr>(this));
    AddAttribute(std::make_unique<VyPJustifyAttr>(this));
    AddAttribute(std::make_unique<VyPBNAttr>(this));
    AddAttribute(std::make_unique<VyPSpanColumnAttr>(this));
    AddAttribute(std::make_unique<VyPBoderColorAttr>(this));
    AddAttribute(std::make_unique<VyPBoderStrokeAttr>(this));
}

bool VyParaStyle::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // The plain loop in VyStyle::Write drops the attributes' results and returns true, so it could
    // not report whether the style name wrote.
    return WriteNamed(position, document, parent);
}

void VyParaStyle::ApplyNamedStyle(int32 start, int32 length)
{
    // The strand is the one VyPStyleNameAttr::StyleNameAt reads, so applying and writing a style
    // name address the same data.
    ApplyStyleByName(start, length, IID_IPARASTYLEGROUPMANAGER, kParaAttrStrandBoss);
}
