#pragma once
// The row fill pattern of a table ("TROWFILLPTN"): two integers, then two groups of colour, integer,
// overprint and tint.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTRowFillPatternAttr : public VyTableAttr
{
public:
    explicit VyTRowFillPatternAttr(VyStyle* owner) : VyTableAttr(owner, L"TROWFILLPTN") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB696}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB695}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB67B}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB67D}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6C2}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B0}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB67C}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB67E}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6C3}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B1}, VyTableFieldKind::Real}};
};
