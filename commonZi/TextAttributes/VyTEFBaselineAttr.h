#pragma once
// The first-baseline setting of a table cell ("TEFBASELINE"): an integer and a real.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTEFBaselineAttr : public VyTableCellAttr
{
public:
    explicit VyTEFBaselineAttr(VyStyle* owner) : VyTableCellAttr(owner, L"TEFBASELINE") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB676}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6D2}, VyTableFieldKind::Real}};
};
