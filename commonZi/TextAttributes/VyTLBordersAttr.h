/*
 * Ties the "TLBORDERS" key to its classes; the base class writes the border all or nothing and
 * applies a value to the whole table.
 */
#pragma once
// The left outer border of a table ("TLBORDERS"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTBordersAttr.h"

class VyTLBordersAttr : public VyTBordersAttr
{
public:
    explicit VyTLBordersAttr(VyStyle* owner) : VyTBordersAttr(owner, L"TLBORDERS", kClasses) {}

private:
    // Matched by position: 0xB655 stands before 0xB654 on purpose of the layout, not by number.
    // Eight ids give eleven fields.
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB653},
                                                 hs::ClassID{0xB655},
                                                 hs::ClassID{0xB654},
                                                 hs::ClassID{0xB6AC},
                                                 hs::ClassID{0xB6BE},
                                                 hs::ClassID{0x10429},
                                                 hs::ClassID{0x10418},
                                                 hs::ClassID{0x1043A}};
};
