/*
 * Ties the "TELSTROKE" key to the classes of one cell edge, while the shared base handles the cell
 * and the value text.
 */
#pragma once
// The left edge stroke of a table cell ("TELSTROKE"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

class VyTELStrokeAttr : public VyTEStrokeAttr
{
public:
    explicit VyTELStrokeAttr(VyStyle* owner) : VyTEStrokeAttr(owner, L"TELSTROKE", kClasses) {}

private:
    // The position decides which stroke setting an id stands for, not its number: 0xB64D comes
    // before 0xB649. The base class copies the set, so later changes to one edge object cannot
    // reach another.
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB645},
                                                 hs::ClassID{0xB64D},
                                                 hs::ClassID{0xB649},
                                                 hs::ClassID{0xB6A8},
                                                 hs::ClassID{0xB6BA},
                                                 hs::ClassID{0x10420},
                                                 hs::ClassID{0x1040F},
                                                 hs::ClassID{0x10431}};
};
