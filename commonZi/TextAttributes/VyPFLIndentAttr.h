/*
 * Binds the general real-number attribute to the first-line indent by key, host class and getter.
 */
#pragma once
// The paragraph's first-line indent ("PFLINDENT").

#include "commonZi/TextAttributes/VyPRealAttr.h"

class VyPFLIndentAttr : public VyPRealAttr
{
public:
    explicit VyPFLIndentAttr(VyStyle* owner)
        : VyPRealAttr(owner, L"PFLINDENT", hs::ClassID{0x1B18}, &hs::ICompositionStyle::GetFirstLineIndent)
    {
    }
};
