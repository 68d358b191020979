/*
 * Describes the "TEPRIORITY" value as a field table for the base class, read in turn.
 */
#pragma once
// The priorities of a table cell ("TEPRIORITY"): four integers and two flags.

#include "commonZi/TextAttributes/VyTableCellLayoutAttr.h"

class VyTEPrioriyAttr : public VyTableCellLayoutAttr
{
public:
    explicit VyTEPrioriyAttr(VyStyle* owner)
        : VyTableCellLayoutAttr(owner, L"TEPRIORITY", kLayout, VyReadRule::InTurn)
    {
    }

private:
    // The order is the text format and does not follow the ids: 0xB6FB and 0xB6FC come before
    // 0xB6F9 and 0xB6FA. As all four are integers, a swap would go unnoticed when reading.
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6FB}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6FC}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6F9}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6FA}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6D5}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6D6}, VyTableFieldKind::Flag}};
};
