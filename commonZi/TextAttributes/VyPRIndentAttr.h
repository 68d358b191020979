/*
 * Supplies VyPRealAttr with the key, attribute class and getter it needs for the right indent.
 */
#pragma once
// The paragraph's right indent ("PRINDENT").

#include "commonZi/TextAttributes/VyPRealAttr.h"

class VyPRIndentAttr : public VyPRealAttr
{
public:
    explicit VyPRIndentAttr(VyStyle* owner)
        : VyPRealAttr(owner, L"PRINDENT", hs::ClassID{0x1B17}, &hs::ICompositionStyle::GetRightIndent)
    {
    }
};
