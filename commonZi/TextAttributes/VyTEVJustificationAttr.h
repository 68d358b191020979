#pragma once
// The vertical justification of a table cell ("TEVJUSTIFICATION"): an integer and a real.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTEVJustificationAttr : public VyTableCellAttr
{
public:
    explicit VyTEVJustificationAttr(VyStyle* owner) : VyTableCellAttr(owner, L"TEVJUSTIFICATION") {}

    bool WriteCell(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell, XERCES_CPP_NAMESPACE::DOMDocument* document,
                   XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteCellLayout(table, cell, kLayout, document, parent);
    }
    bool ApplyToCell(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b) override
    {
        return ApplyCellLayout(table, a, b, kLayout, VyReadRule::ByPosition);
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB677}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB678}, VyTableFieldKind::Real}};
};
