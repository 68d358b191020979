/*
 * Pairs the key with the last-line indent's getter and attribute class, leaving all behaviour to
 * VyPRealAttr.
 */
#pragma once
// The paragraph's last-line indent ("PLLINDENT").

#include "commonZi/TextAttributes/VyPRealAttr.h"

class VyPLLIndentAttr : public VyPRealAttr
{
public:
    explicit VyPLLIndentAttr(VyStyle* owner)
        : VyPRealAttr(owner, L"PLLINDENT", hs::ClassID{0x1B65}, &hs::ICompositionStyle::GetLastLineIndent)
    {
    }
};
