#pragma once
// The drop cap's line count ("PDCLINES").

#include "commonZi/TextAttributes/VyPDropCapAttr.h"

class VyPDCLinesAttr : public VyPDropCapAttr
{
public:
    explicit VyPDCLinesAttr(VyStyle* owner) : VyPDropCapAttr(owner, L"PDCLINES", hs::ClassID{0x1B0E}, true) {}
};
