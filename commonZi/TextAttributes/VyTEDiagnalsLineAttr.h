/*
 * Describes the "TEDLINE" value as a field table that the base class writes from a cell and reads
 * back by position.
 */
#pragma once
// The diagonal lines of a table cell ("TEDLINE"): the eleven fields of a stroke and one flag.

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEDiagnalsLineAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEDiagnalsLineAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEDLINE", kLayout, VyReadRule::ByPosition)
    {
    }

private:
    // The first eight entries repeat the kinds and order of an edge stroke: weight, type, colour,
    // tint, overprint, then gap colour, gap tint and gap overprint. They fill fields 0 to 10, so
    // the extra flag is field 11. Inserting an entry before it would move it and break values
    // already written.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6D8}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6D9}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB6DA}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB6DB}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6DC}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10424}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10413}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0x10435}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6D7}, VyTableFieldKind::Flag}};
};
