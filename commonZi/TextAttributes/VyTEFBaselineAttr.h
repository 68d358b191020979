#pragma once
// The first-baseline setting of a table cell ("TEFBASELINE"): an integer and a real.

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEFBaselineAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEFBaselineAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEFBASELINE", kLayout, VyReadRule::ByPosition)
    {
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB676}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6D2}, VyTableFieldKind::Real}};
};
