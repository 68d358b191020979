/*
 * Ties the "TEBSTROKE" key to the classes of one cell edge; the base class copies them and does
 * the writing and applying.
 */
#pragma once
// The bottom edge stroke of a table cell ("TEBSTROKE"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

class VyTEBStrokeAttr : public VyTEStrokeAttr
{
public:
    explicit VyTEBStrokeAttr(VyStyle* owner) : VyTEStrokeAttr(owner, L"TEBSTROKE", kClasses) {}

private:
    // Every id must belong to this edge, or the key would read and set part of another one. The
    // eight ids fill eleven fields, as type, colour and gap colour take two each.
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB648},
                                                 hs::ClassID{0xB650},
                                                 hs::ClassID{0xB64C},
                                                 hs::ClassID{0xB6AB},
                                                 hs::ClassID{0xB6BD},
                                                 hs::ClassID{0x10423},
                                                 hs::ClassID{0x10412},
                                                 hs::ClassID{0x10434}};
};
