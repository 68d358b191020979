/*
 * Supplies VyPRealAttr with the key, attribute class and getter for the space after a paragraph.
 */
#pragma once
// The paragraph's space after ("PSAFTER").

#include "commonZi/TextAttributes/VyPRealAttr.h"

class VyPSAfterAttr : public VyPRealAttr
{
public:
    explicit VyPSAfterAttr(VyStyle* owner)
        : VyPRealAttr(owner, L"PSAFTER", hs::ClassID{0x1B27}, &hs::ICompositionStyle::GetSpaceAfter)
    {
    }
};
