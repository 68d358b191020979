/*
 * Ties the space before a paragraph to its key, attribute class and getter; VyPRealAttr does the
 * work.
 */
#pragma once
// The paragraph's space before ("PSBEFORE").

#include "commonZi/TextAttributes/VyPRealAttr.h"

class VyPSBeforeAttr : public VyPRealAttr
{
public:
    explicit VyPSBeforeAttr(VyStyle* owner)
        : VyPRealAttr(owner, L"PSBEFORE", hs::ClassID{0x1B26}, &hs::ICompositionStyle::GetSpaceBefore)
    {
    }
};
