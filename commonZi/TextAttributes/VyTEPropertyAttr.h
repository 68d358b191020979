#pragma once
// The properties of a table cell ("TEPROPERTY"): a real, an integer, a number, a flag and an object.

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEPropertyAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEPropertyAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEPROPERTY", kLayout, VyReadRule::InTurn)
    {
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB675}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6E1}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB630}, VyTableFieldKind::Number},
                                                 {hs::ClassID{0xB6DE}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10463}, VyTableFieldKind::Object}};
};
