#pragma once
// The gradient fill of a table cell ("TEGFILL"): six reals against the unit rectangle.

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEGradientFillAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEGradientFillAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEGFILL", kLayout, VyReadRule::InTurn)
    {
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6CD}, VyTableFieldKind::Gradient}};
};
