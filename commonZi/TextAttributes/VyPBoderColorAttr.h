#pragma once
// The colour of the paragraph border ("PBorderColor"); written only.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPBoderColorAttr : public VyKeyedAttributes
{
public:
    explicit VyPBoderColorAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
};
