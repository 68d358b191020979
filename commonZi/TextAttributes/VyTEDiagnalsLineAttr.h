#pragma once
// The diagonal lines of a table cell ("TEDLINE"): the eleven fields of a stroke and one flag.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTEDiagnalsLineAttr : public VyTableCellAttr
{
public:
    explicit VyTEDiagnalsLineAttr(VyStyle* owner) : VyTableCellAttr(owner, L"TEDLINE") {}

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
