#pragma once
// The colour of a run ("CCOLOR"): the swatch's colour, its UID and the tint ("#FF0000:12:100");
// only the tint when the run has no colour swatch. "auto" stands for the tint -9999.

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCColorAttr : public VyKeyedAttributes
{
public:
    explicit VyCColorAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** One part: the tint, with no swatch (UID 0), as a run without one writes it. Two parts (colour, UID): the swatch and the tint 0. Three parts:
        the swatch and the tint. The swatch is the stored UID while it has the colour, else the first
        swatch of the colour, else none (only the tint is added). The colour comes before the tint;
        nothing is added unless both host objects could be made. */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
