#pragma once
// The second baseline-alignment switch ("PALIGNOFL"): "on" or "off"; taken, never applied.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPAlignOFLAttr : public VyKeyedAttributes
{
public:
    explicit VyPAlignOFLAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
