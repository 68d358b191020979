/*
 * Describes one key to the layout base, which does the writing and applying from the table below.
 */
#pragma once
// The row strokes of a table ("TROWSTROKE"): colour, gap colour, gap overprint, gap tint, overprint, tint,
// type, weight.

#include "commonZi/TextAttributes/VyTableLayoutAttr.h"

class VyTRowStokeAttr : public VyTableLayoutAttr
{
public:
    explicit VyTRowStokeAttr(VyStyle* owner)
        : VyTableLayoutAttr(owner, L"TROWSTROKE", kLayout, Missing::HoldPlace, Colours::Context, VyReadRule::InTurn)
    {
    }

private:
    // Eight entries make eleven text fields, as the two colours and the pair take two each; the
    // last entry is field 11. The order differs from that of StrokeLayout, which begins with the
    // weight, so a value written for one does not fit the other.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB635}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10427}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10438}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10416}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6CA}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B8}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB65F}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB634}, VyTableFieldKind::Real}};
};
