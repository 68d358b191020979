/*
 * Declares the attribute that moves these settings as a single value, read from the host by Write
 * and added to a list by ApplyToList.
 */
#pragma once
// The nine hyphenation settings of a paragraph ("PHYPHEN").

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyPHyphenAttr : public VyKeyedAttributes
{
public:
    explicit VyPHyphenAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
