#pragma once
// The properties of a table cell ("TEPROPERTY"): a real, an integer, a number, a flag and an object.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTEPropertyAttr : public VyTableCellAttr
{
public:
    explicit VyTEPropertyAttr(VyStyle* owner) : VyTableCellAttr(owner, L"TEPROPERTY") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB675}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6E1}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB630}, VyTableFieldKind::Number},
                                                 {hs::ClassID{0xB6DE}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10463}, VyTableFieldKind::Object}};
};
