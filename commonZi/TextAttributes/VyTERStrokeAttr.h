/*
 * Ties the "TERSTROKE" key to the classes of one cell edge; the stroke layout itself comes from
 * the shared base.
 */
#pragma once
// The right edge stroke of a table cell ("TERSTROKE"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

class VyTERStrokeAttr : public VyTEStrokeAttr
{
public:
    explicit VyTERStrokeAttr(VyStyle* owner) : VyTEStrokeAttr(owner, L"TERSTROKE", kClasses) {}

private:
    // Keep exactly one id per stroke setting, in this order. Type, colour and gap colour are
    // single attributes here although each takes two fields of the value, hence eight ids for
    // eleven fields.
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB646},
                                                 hs::ClassID{0xB64E},
                                                 hs::ClassID{0xB64B},
                                                 hs::ClassID{0xB6A9},
                                                 hs::ClassID{0xB6BB},
                                                 hs::ClassID{0x10421},
                                                 hs::ClassID{0x10410},
                                                 hs::ClassID{0x10432}};
};
