/*
 * Describes the "TEINSET" value as a field table for the base class.
 */
#pragma once
// The four insets of a table cell ("TEINSET").

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEInsetAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEInsetAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEINSET", kLayout, VyReadRule::ByPosition)
    {
    }

private:
    // One field per inset. All four are reals, so swapping two entries would still read without
    // complaint but put the insets on the wrong sides.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB62B}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB62C}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB62D}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB62E}, VyTableFieldKind::Real}};
};
