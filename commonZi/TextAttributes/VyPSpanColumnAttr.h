/*
 * Declares the attribute that writes the column-span settings as one keyed value and adds them to
 * a host list when pending.
 */
#pragma once
// The six column-span settings of a paragraph ("SPANCOL").

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPSpanColumnAttr : public VyKeyedAttributes
{
public:
    explicit VyPSpanColumnAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
