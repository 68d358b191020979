#pragma once
// The column strokes of a table ("TCOLSTROKE"): colour, gap colour, gap overprint, gap tint, overprint,
// tint, type, weight.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTColStrokeAttr : public VyTableAttr
{
public:
    explicit VyTColStrokeAttr(VyStyle* owner) : VyTableAttr(owner, L"TCOLSTROKE") {}

    bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteTableLayout(table, kLayout, Missing::HoldPlace, GetContextDocument(), document, parent);
    }
    bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value) override
    {
        return ApplyTableLayout(table, value, kLayout, VyReadRule::InTurn);
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB638}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10428}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10439}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10417}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6CB}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B9}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB660}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB637}, VyTableFieldKind::Real}};
};
