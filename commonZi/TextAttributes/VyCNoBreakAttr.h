#pragma once
// The no-break switch of a run ("CNOBREAK").

#include "commonZi/TextAttributes/VyCSwitchAttr.h"

class VyCNoBreakAttr : public VyCSwitchAttr
{
public:
    explicit VyCNoBreakAttr(VyStyle* owner)
        : VyCSwitchAttr(owner, L"CNOBREAK", &hs::ICompositionStyle::GetNoBreak, hs::ClassID{0x1B24})
    {
    }
};
