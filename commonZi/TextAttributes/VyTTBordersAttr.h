/*
 * Binds one key to one set of stroke classes; the base does the work.
 */
#pragma once
// The top outer border of a table ("TTBORDERS"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTBordersAttr.h"

class VyTTBordersAttr : public VyTBordersAttr
{
public:
    explicit VyTTBordersAttr(VyStyle* owner) : VyTBordersAttr(owner, L"TTBORDERS", kClasses) {}

private:
    // Initialised by position, so the IDs must stay in the member order of VyStrokeClasses. A swap
    // of two still compiles, but ties a value to the wrong attribute.
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB659},
                                                 hs::ClassID{0xB65B},
                                                 hs::ClassID{0xB65A},
                                                 hs::ClassID{0xB6AE},
                                                 hs::ClassID{0xB6C0},
                                                 hs::ClassID{0x1042B},
                                                 hs::ClassID{0x1041A},
                                                 hs::ClassID{0x1043C}};
};
