/*
 * Describes the "TCOLSTROKEPTN" value purely as data: the base class receives the key, the field
 * table and the rules for gaps, colours and reading, and does the writing and applying with them.
 */
#pragma once
// The column stroke pattern of a table ("TCOLSTROKEPTN"): two integers, then two groups of colour,
// integer and the stroke settings from gap colour to weight.

#include "commonZi/TextAttributes/VyTableLayoutAttr.h"

class VyTColStokePatternAttr : public VyTableLayoutAttr
{
public:
    // A value this long depends on HoldPlace: if an absent attribute of the first group left no
    // place, the whole second group would be read from the wrong fields.
    explicit VyTColStokePatternAttr(VyStyle* owner)
        : VyTableLayoutAttr(owner, L"TCOLSTROKEPTN", kLayout, Missing::HoldPlace, Colours::Context, VyReadRule::InTurn)
    {
    }

private:
    // The order is the text format. Each group has nine entries but twelve fields, since its two
    // colours and its pair take two each, so the value has 2 + 12 + 12 = 26 fields. Counted from
    // 0, the first group starts at field 2 and the second at field 14. Each id of the second group
    // is one above its partner in the first, as 0xB68A and 0xB68B; a change to one group normally
    // needs the same change in the other.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6E5}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6E4}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB68A}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB68C}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x1042F}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10440}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x1041E}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6C8}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B6}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB68E}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB692}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB68B}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB68D}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x10430}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10441}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x1041F}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6C9}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B7}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB68F}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB693}, VyTableFieldKind::Real}};
};
