#pragma once
// The baseline-grid switch ("PBLINE"): "on" or "off", applied as 2 or 0.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPBLineAttr : public VyKeyedAttributes
{
public:
    explicit VyPBLineAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
