#pragma once
// One of the two drop-cap counts, written in decimal and applied as 16 bits.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPDropCapAttr : public VyKeyedAttributes
{
public:
    VyPDropCapAttr(VyStyle* owner, const wchar_t* key, hs::ClassID attributeClass, bool lines);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;

private:
    hs::ClassID attributeClass_;
    bool lines_;
};
