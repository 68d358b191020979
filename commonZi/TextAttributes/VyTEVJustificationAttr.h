#pragma once
// The vertical justification of a table cell ("TEVJUSTIFICATION"): an integer and a real.

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEVJustificationAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEVJustificationAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEVJUSTIFICATION", kLayout, VyReadRule::ByPosition)
    {
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB677}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB678}, VyTableFieldKind::Real}};
};
