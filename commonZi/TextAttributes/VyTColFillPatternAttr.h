/*
 * Describes the "TCOLFILLPTN" value purely as data: the key, the field table and the handling
 * rules go to the base class, which writes and applies by them.
 */
#pragma once
// The column fill pattern of a table ("TCOLFILLPTN"): two integers, then two groups of colour, integer,
// overprint and tint.

#include "commonZi/TextAttributes/VyTableLayoutAttr.h"

class VyTColFillPatternAttr : public VyTableLayoutAttr
{
public:
    // HoldPlace keeps the place of an absent attribute, so the fields behind it do not move up.
    explicit VyTColFillPatternAttr(VyStyle* owner)
        : VyTableLayoutAttr(owner, L"TCOLFILLPTN", kLayout, Missing::HoldPlace, Colours::Context, VyReadRule::InTurn)
    {
    }

private:
    // The order is the text format. With two fields per colour, the ten entries make 2 + 2 * 5 =
    // 12 fields. Each id of the second group is one above its partner in the first, as 0xB67F and
    // 0xB680.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB698}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB697}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB67F}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB681}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6C4}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B2}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB680}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB682}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6C5}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B3}, VyTableFieldKind::Real}};
};
