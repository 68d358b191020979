#pragma once
// The baseline shift of a run ("CBLSHIFT"), carried with its sign reversed: a shift of 3 points is
// written "-3", and "-3" applies 3.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCBLShiftAttr : public VyKeyedAttributes
{
public:
    explicit VyCBLShiftAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
