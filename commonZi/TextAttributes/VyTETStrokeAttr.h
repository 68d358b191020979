/*
 * Ties the "TETSTROKE" key to the classes of one cell edge; base class methods write the value and
 * apply it to cells.
 */
#pragma once
// The top edge stroke of a table cell ("TETSTROKE"): the eleven fields of a stroke.

#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

class VyTETStrokeAttr : public VyTEStrokeAttr
{
public:
    explicit VyTETStrokeAttr(VyStyle* owner) : VyTEStrokeAttr(owner, L"TETSTROKE", kClasses) {}

private:
    // The same sequence of settings as for the other edges, with this edge's own ids. A wrong id
    // of the same kind would still compile and read, but act on another attribute.
    static constexpr VyStrokeClasses kClasses{hs::ClassID{0xB647},
                                                 hs::ClassID{0xB64F},
                                                 hs::ClassID{0xB64A},
                                                 hs::ClassID{0xB6AA},
                                                 hs::ClassID{0xB6BC},
                                                 hs::ClassID{0x10422},
                                                 hs::ClassID{0x10411},
                                                 hs::ClassID{0x10433}};
};
