#pragma once
// The four insets of a table cell ("TEINSET").

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTEInsetAttr : public VyTableCellAttr
{
public:
    explicit VyTEInsetAttr(VyStyle* owner) : VyTableCellAttr(owner, L"TEINSET") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB62B}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB62C}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB62D}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB62E}, VyTableFieldKind::Real}};
};
