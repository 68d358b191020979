#pragma once
// The fill of a table cell ("TEFILLCOLOR"): colour, tint and overprint.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTEFillColorAttr : public VyTableCellAttr
{
public:
    explicit VyTEFillColorAttr(VyStyle* owner) : VyTableCellAttr(owner, L"TEFILLCOLOR") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB63D}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB63E}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB639}, VyTableFieldKind::Flag}};
};
