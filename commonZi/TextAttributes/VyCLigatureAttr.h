#pragma once
// The ligatures switch of a run ("CLIGATURE").

#include "commonZi/TextAttributes/VyCSwitchAttr.h"

class VyCLigatureAttr : public VyCSwitchAttr
{
public:
    explicit VyCLigatureAttr(VyStyle* owner)
        : VyCSwitchAttr(owner, L"CLIGATURE", &hs::ICompositionStyle::GetLigatures, hs::ClassID{0x1B08})
    {
    }
};
