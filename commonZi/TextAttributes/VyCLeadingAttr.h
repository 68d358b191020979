#pragma once
// The leading of a run ("CLEADING"), "auto" for automatic leading.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCLeadingAttr : public VyKeyedAttributes
{
public:
    explicit VyCLeadingAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** "auto" applies -1 (the host's automatic leading). */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
