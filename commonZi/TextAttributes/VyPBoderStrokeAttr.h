#pragma once
// The stroke weights of the paragraph border ("PBorderStroke"); written only.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPBoderStrokeAttr : public VyKeyedAttributes
{
public:
    explicit VyPBoderStrokeAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
};
