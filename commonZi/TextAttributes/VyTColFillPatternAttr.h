#pragma once
// The column fill pattern of a table ("TCOLFILLPTN"): two integers, then two groups of colour, integer,
// overprint and tint.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTColFillPatternAttr : public VyTableAttr
{
public:
    explicit VyTColFillPatternAttr(VyStyle* owner) : VyTableAttr(owner, L"TCOLFILLPTN") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB698}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB697}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB67F}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB681}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6C4}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B2}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB680}, VyTableFieldKind::Colour},
                                                 {hs::ClassID{0xB682}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB6C5}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0xB6B3}, VyTableFieldKind::Real}};
};
