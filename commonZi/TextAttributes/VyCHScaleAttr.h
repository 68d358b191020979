#pragma once
// The horizontal scale of a run in percent ("CHSCALE").

#include "commonZi/TextAttributes/VyCScaledAttr.h"

class VyCHScaleAttr : public VyCScaledAttr
{
public:
    explicit VyCHScaleAttr(VyStyle* owner) : VyCScaledAttr(owner, L"CHSCALE", hs::ClassID{0x1B06}, 100.0) {}
};
