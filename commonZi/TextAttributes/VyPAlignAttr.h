#pragma once
// Paragraph alignment as a word ("PALIGN"): "left" to "justified right", else "default".

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPAlignAttr : public VyKeyedAttributes
{
public:
    explicit VyPAlignAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
