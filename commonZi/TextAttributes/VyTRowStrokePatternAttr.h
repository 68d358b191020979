/*
 * Supplies the base with the longest of the row layouts here, and leaves rendering, reading and
 * applying to it.
 */
#pragma once
// The row stroke pattern of a table ("TROWSTROKEPTN"): two integers, then two groups of colour,
// integer and the stroke settings from gap colour to weight.

#include "commonZi/TextAttributes/VyTableLayoutAttr.h"

class VyTRowStrokePatternAttr : public VyTableLayoutAttr
{
public:
    // Static data can be passed here although the base is constructed before the members of the
    // object. With InTurn a value may end early: once its fields are used up, the remaining
    // entries add nothing and the host keeps what it has for them.
    explicit VyTRowStrokePatternAttr(VyStyle* owner)
        : VyTableLayoutAttr(owner, L"TROWSTROKEPTN", kLayout, Missing::HoldPlace, Colours::Context, VyReadRule::InTurn)
    {
    }

private:
    // The twenty entries take 26 text fields: two integers, then twelve for each group, so the
    // second group starts at field 15. Both groups must keep the same order of kinds. Reading in
    // turn counts fields by kind alone, so an entry added or removed in the first group moves the
    // whole second group.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6E3}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6E2}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB684}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB686}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x1042D}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x1043E}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x1041C}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6C6}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B4}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB688}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB690}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB685}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB687}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x1042E}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x1043F}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x1041D}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6C7}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B5}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB689}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB691}, VyTableFieldKind::Real}};
};
