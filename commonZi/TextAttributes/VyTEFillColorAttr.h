/*
 * Describes the "TEFILLCOLOR" value as a field table for the base class.
 */
#pragma once
// The fill of a table cell ("TEFILLCOLOR"): colour, tint and overprint.

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEFillColorAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEFillColorAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEFILLCOLOR", kLayout, VyReadRule::ByPosition)
    {
    }

private:
    // The colour takes two fields, so the tint is field 2 and the overprint field 3, counted from
    // 0. TCOLFILLPTN has these two the other way round.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB63D}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB63E}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB639}, VyTableFieldKind::Flag}};
};
