#pragma once
// The drop cap's character count ("PDCCHARS").

#include "commonZi/TextAttributes/VyPDropCapAttr.h"

class VyPDCCharsAttr : public VyPDropCapAttr
{
public:
    explicit VyPDCCharsAttr(VyStyle* owner) : VyPDropCapAttr(owner, L"PDCCHARS", hs::ClassID{0x1B0D}, false) {}
};
