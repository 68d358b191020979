/*
 * Declares the two directions of the switch: Write takes it from the host style, ApplyToList puts
 * a pending value into an attribute list.
 */
#pragma once
// Align to the baseline ("PALIGNBLINE"): "on" or "off".

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPAlignBLineAttr : public VyKeyedAttributes
{
public:
    explicit VyPAlignBLineAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
