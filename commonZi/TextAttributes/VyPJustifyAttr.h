#pragma once
// The eleven justification settings of a paragraph ("PJUSTIFY"); spacings written x 100.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPJustifyAttr : public VyKeyedAttributes
{
public:
    explicit VyPJustifyAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
