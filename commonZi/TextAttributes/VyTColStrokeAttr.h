/*
 * Describes the "TCOLSTROKE" value as a field table and a set of rules, by which the base class
 * writes and applies it.
 */
#pragma once
// The column strokes of a table ("TCOLSTROKE"): colour, gap colour, gap overprint, gap tint, overprint,
// tint, type, weight.

#include "commonZi/TextAttributes/VyTableLayoutAttr.h"

class VyTColStrokeAttr : public VyTableLayoutAttr
{
public:
    explicit VyTColStrokeAttr(VyStyle* owner)
        : VyTableLayoutAttr(owner, L"TCOLSTROKE", kLayout, Missing::HoldPlace, Colours::Context, VyReadRule::InTurn)
    {
    }

private:
    // This makes eleven fields like a cell edge stroke (8 entries, 3 of them two fields wide), but
    // in another order: the weight comes last instead of first, and each overprint stands before
    // its tint. The two kinds of value are therefore not interchangeable.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB638}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10428}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10439}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10417}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6CB}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B9}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB660}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB637}, VyTableFieldKind::Real}};
};
