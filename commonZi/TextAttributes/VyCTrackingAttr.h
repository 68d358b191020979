#pragma once
// The tracking of a run in thousandths ("CTRACKING").

#include "commonZi/TextAttributes/VyCScaledAttr.h"

class VyCTrackingAttr : public VyCScaledAttr
{
public:
    explicit VyCTrackingAttr(VyStyle* owner) : VyCScaledAttr(owner, L"CTRACKING", hs::ClassID{0x1B0B}, 1000.0) {}
};
