#pragma once
// The row stroke pattern of a table ("TROWSTROKEPTN"): two integers, then two groups of colour,
// integer and the stroke settings from gap colour to weight.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTRowStrokePatternAttr : public VyTableAttr
{
public:
    explicit VyTRowStrokePatternAttr(VyStyle* owner) : VyTableAttr(owner, L"TROWSTROKEPTN") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6E3}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6E2}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB684}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB686}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x1042D}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x1043E}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x1041C}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6C6}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B4}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB688}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB690}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB685}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB687}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x1042E}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0x1043F}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x1041D}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6C7}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B5}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB689}, VyTableFieldKind::Pair},
                                                 {hs::ClassID{0xB691}, VyTableFieldKind::Real}};
};
