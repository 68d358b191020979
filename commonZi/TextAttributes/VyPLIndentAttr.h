/*
 * Binds the key to its host attribute class and composition getter; VyPRealAttr does the writing
 * and applying.
 */
#pragma once
// The paragraph's left indent ("PLINDENT").

#include "commonZi/TextAttributes/VyPRealAttr.h"

class VyPLIndentAttr : public VyPRealAttr
{
public:
    explicit VyPLIndentAttr(VyStyle* owner)
        : VyPRealAttr(owner, L"PLINDENT", hs::ClassID{0x1B16}, &hs::ICompositionStyle::GetLeftIndent)
    {
    }
};
