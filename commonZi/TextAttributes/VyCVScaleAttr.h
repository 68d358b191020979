#pragma once
// The vertical scale of a run in percent ("CVSCALE").

#include "commonZi/TextAttributes/VyCScaledAttr.h"

class VyCVScaleAttr : public VyCScaledAttr
{
public:
    explicit VyCVScaleAttr(VyStyle* owner) : VyCScaledAttr(owner, L"CVSCALE", hs::ClassID{0x1B15}, 100.0) {}
};
