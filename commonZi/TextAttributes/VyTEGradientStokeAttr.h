#pragma once
// The gradient stroke of a table cell ("TEGSTROKE"): six reals against the unit rectangle.

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEGradientStokeAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEGradientStokeAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEGSTROKE", kLayout, VyReadRule::InTurn)
    {
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6CE}, VyTableFieldKind::Gradient}};
};
