/*
 * Describes the "THF" value as a field table and rules, by which the base class writes and applies
 * it.
 */
#pragma once
// The header and footer settings of a table ("THF").

#include "commonZi/TextAttributes/VyTableLayoutAttr.h"

class VyTHeaderFooterAttr : public VyTableLayoutAttr
{
public:
    explicit VyTHeaderFooterAttr(VyStyle* owner)
        : VyTableLayoutAttr(owner, L"THF", kLayout, Missing::HoldPlace, Colours::Context, VyReadRule::InTurn)
    {
    }

private:
    // Each entry takes one field, objects included, so the value has eight. The last four are two
    // pairs of object and flag, 0x10451 with 0x10458 and 0x10450 with 0x10457; keep each flag
    // directly behind its object.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0x1040A}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x1040B}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10409}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x10408}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x10451}, VyTableFieldKind::Object},
                                                 {hs::ClassID{0x10458}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10450}, VyTableFieldKind::Object},
                                                 {hs::ClassID{0x10457}, VyTableFieldKind::Flag}};
};
