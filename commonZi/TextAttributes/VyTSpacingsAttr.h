#pragma once
// The spacings of a table ("TSPACINGS"): two reals, written all or nothing.

#include "commonZi/TextAttributes/VyTableLayoutAttr.h"

class VyTSpacingsAttr : public VyTableLayoutAttr
{
public:
    explicit VyTSpacingsAttr(VyStyle* owner)
        : VyTableLayoutAttr(owner, L"TSPACINGS", kLayout, Missing::WriteNothing, Colours::Own, VyReadRule::ByPosition)
    {
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB662}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB663}, VyTableFieldKind::Real}};
};
