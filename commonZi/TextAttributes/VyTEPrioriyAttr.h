#pragma once
// The priorities of a table cell ("TEPRIORITY"): four integers and two flags.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTEPrioriyAttr : public VyTableCellAttr
{
public:
    explicit VyTEPrioriyAttr(VyStyle* owner) : VyTableCellAttr(owner, L"TEPRIORITY") {}

    bool WriteCell(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell, XERCES_CPP_NAMESPACE::DOMDocument* document,
                   XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteCellLayout(table, cell, kLayout, document, parent);
    }
    bool ApplyToCell(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b) override
    {
        return ApplyCellLayout(table, a, b, kLayout, VyReadRule::InTurn);
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6FB}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6FC}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6F9}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6FA}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6D5}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6D6}, VyTableFieldKind::Flag}};
};
