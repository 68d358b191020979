/*
 * Ties the "TRBORDERS" key to its classes; the base class combines them with the stroke layout for
 * writing and applying.
 */
#pragma once
// The right outer border of a table ("TRBORDERS"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTBordersAttr.h"

class VyTRBordersAttr : public VyTBordersAttr
{
public:
    explicit VyTRBordersAttr(VyStyle* owner) : VyTBordersAttr(owner, L"TRBORDERS", kClasses) {}

private:
    // The order is that of the stroke settings, so 0xB658 comes before 0xB657. Three of the eight
    // settings are two fields wide, which gives the eleven fields.
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB656},
                                                 hs::ClassID{0xB658},
                                                 hs::ClassID{0xB657},
                                                 hs::ClassID{0xB6AD},
                                                 hs::ClassID{0xB6BF},
                                                 hs::ClassID{0x1042A},
                                                 hs::ClassID{0x10419},
                                                 hs::ClassID{0x1043B}};
};
