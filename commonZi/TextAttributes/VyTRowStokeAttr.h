#pragma once
// The row strokes of a table ("TROWSTROKE"): colour, gap colour, gap overprint, gap tint, overprint, tint,
// type, weight.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTRowStokeAttr : public VyTableAttr
{
public:
    explicit VyTRowStokeAttr(VyStyle* owner) : VyTableAttr(owner, L"TROWSTROKE") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB635}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10427}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x10438}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10416}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6CA}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B8}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB65F}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB634}, VyTableFieldKind::Real}};
};
