/*
 * Write takes the size from the composed style at a position, and ApplyToList adds it to the list
 * as a real number.
 */
#pragma once
// The point size of a run ("CFONTSIZE").

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCFontSizeAttr : public VyKeyedAttributes
{
public:
    explicit VyCFontSizeAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
