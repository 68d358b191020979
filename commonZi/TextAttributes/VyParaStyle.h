#pragma once
// The paragraph formatting container: "PSTYLENAME" and the 22 paragraph attributes.

#include "commonZi/TextAttributes/VyNamedStyle.h"

/** Writes and reads a paragraph's style name and attributes (see VyNamedStyle). The two "PRULE"
    attributes stand rule above first, so a "PRULE" value is offered to it first. Main thread
    only; not copyable. */
class VyParaStyle : public VyNamedStyle
{
public:
    explicit VyParaStyle(hs::IDocument* context = nullptr);

    /** True when the paragraph style name wrote (the style changed). */
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** Applies the paragraph style named in text (0xCA0C, kind 0x236) to the range. */
    void ApplyNamedStyle(hs::int32 start, hs::int32 length) override;
};
