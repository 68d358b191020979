/*
 * Hands its base a key, a field table and the rules for gaps and reading, and adds no behaviour of
 * its own.
 */
#pragma once
// The row fill pattern of a table ("TROWFILLPTN"): two integers, then two groups of colour, integer,
// overprint and tint.

#include "commonZi/TextAttributes/VyTableLayoutAttr.h"

class VyTRowFillPatternAttr : public VyTableLayoutAttr
{
public:
    // HoldPlace and InTurn belong together: an attribute the table lacks is written as empty
    // fields, which reading in turn skips, while reading by position would raise std::bad_cast on
    // them.
    explicit VyTRowFillPatternAttr(VyStyle* owner)
        : VyTableLayoutAttr(owner, L"TROWFILLPTN", kLayout, Missing::HoldPlace, Colours::Context, VyReadRule::InTurn)
    {
    }

private:
    // Entry order is text order. A colour takes two text fields, so the ten entries take twelve
    // and the second group starts at the eighth.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB696}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB695}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB67B}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB67D}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6C2}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B0}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB67C}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB67E}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6C3}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B1}, VyTableFieldKind::Real}};
};
