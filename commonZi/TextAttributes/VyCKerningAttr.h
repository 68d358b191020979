#pragma once
// The kerning of a run ("CKERNING"): the value in thousandths or "auto", ":", and the method,
// "optical" or "metrics".

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCKerningAttr : public VyKeyedAttributes
{
public:
    explicit VyCKerningAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** Adds the value, then the method; nothing unless both host objects could be made. */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
