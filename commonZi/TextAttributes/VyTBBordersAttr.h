/*
 * Ties the "TBBORDERS" key to its eight attribute classes; writing and applying both run in the
 * base class, which keeps its own copy of them.
 */
#pragma once
// The bottom outer border of a table ("TBBORDERS"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTBordersAttr.h"

class VyTBBordersAttr : public VyTBordersAttr
{
public:
    explicit VyTBBordersAttr(VyStyle* owner) : VyTBordersAttr(owner, L"TBBORDERS", kClasses) {}

private:
    // Eight classes make eleven fields, because type, colour and gap colour take two each: 8 + 3 =
    // 11. They are matched by position, so do not sort them by number.
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB65C},
                                                 hs::ClassID{0xB65E},
                                                 hs::ClassID{0xB65D},
                                                 hs::ClassID{0xB6AF},
                                                 hs::ClassID{0xB6C1},
                                                 hs::ClassID{0x1042C},
                                                 hs::ClassID{0x1041B},
                                                 hs::ClassID{0x1043D}};
};
