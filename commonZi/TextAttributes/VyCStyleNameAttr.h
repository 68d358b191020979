#pragma once
// The name of the character style applied to a run ("CSTYLENAME"). Reading only takes the value:
// the container applies the named style.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCStyleNameAttr : public VyKeyedAttributes
{
public:
    explicit VyCStyleNameAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
};
