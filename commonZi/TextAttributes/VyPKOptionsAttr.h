/*
 * Declares the attribute that writes the keep settings as one keyed value and turns a pending
 * value back into host attributes.
 */
#pragma once
// The six keep settings of a paragraph ("PKOPTIONS").

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPKOptionsAttr : public VyKeyedAttributes
{
public:
    explicit VyPKOptionsAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
