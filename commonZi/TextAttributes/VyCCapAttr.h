/*
 * Configures VyCWordAttr for capitalisation by handing it the words, the composed style's getter
 * and the function that adds the host attribute; the class has no logic of its own.
 */
#pragma once
// The capitalisation of a run ("CCAP"): "none", "small_lowercase", "all" or "small_everything".

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCWordAttr.h"
#include "host/textattrs/ITextAttrValue.h"

class VyCCapAttr : public VyCWordAttr
{
public:
    explicit VyCCapAttr(VyStyle* owner)
        : VyCWordAttr(owner, L"CCAP", kWords, &hs::IComposedStyle::GetCapitalization, hs::ClassID{0x1B11},
                      &VyAttrFields::Add<hs::ITextAttrCapitalMode>)
    {
    }

private:
    // Being static, the table already exists when the constructor passes it to the base.
    static constexpr const wchar_t* kWords[] = {L"none", L"small_lowercase", L"all", L"small_everything"};
};
