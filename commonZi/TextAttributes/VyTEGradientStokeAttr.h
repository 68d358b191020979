#pragma once
// The gradient stroke of a table cell ("TEGSTROKE"): six reals against the unit rectangle.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTEGradientStokeAttr : public VyTableCellAttr
{
public:
    explicit VyTEGradientStokeAttr(VyStyle* owner) : VyTableCellAttr(owner, L"TEGSTROKE") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6CE}, VyTableFieldKind::Gradient}};
};
