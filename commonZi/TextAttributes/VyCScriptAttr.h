/*
 * Binds the generic word attribute to the composed style's position number.
 */
#pragma once
// The position of a run ("CSCRIPT"): "none", "superscript" or "subscript".

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCWordAttr.h"
#include "host/textattrs/ITextAttrValue.h"

class VyCScriptAttr : public VyCWordAttr
{
public:
    explicit VyCScriptAttr(VyStyle* owner)
        : VyCWordAttr(owner, L"CSCRIPT", kWords, &hs::IComposedStyle::GetPosition, hs::ClassID{0x1B3C},
                      &VyAttrFields::Add<hs::ITextAttrPositionMode>)
    {
    }

private:
    // The order is the mapping: 0, 1 and 2 are the host's numbers, so reordering changes both
    // writing and applying.
    static constexpr const wchar_t* kWords[] = {L"none", L"superscript", L"subscript"};
};
