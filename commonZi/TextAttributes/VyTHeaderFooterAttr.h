#pragma once
// The header and footer settings of a table ("THF").

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTHeaderFooterAttr : public VyTableAttr
{
public:
    explicit VyTHeaderFooterAttr(VyStyle* owner) : VyTableAttr(owner, L"THF") {}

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
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0x1040A}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x1040B}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10409}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x10408}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x10451}, VyTableFieldKind::Object},
                                                 {hs::ClassID{0x10458}, VyTableFieldKind::Flag},
                                                 {hs::ClassID{0x10450}, VyTableFieldKind::Object},
                                                 {hs::ClassID{0x10457}, VyTableFieldKind::Flag}};
};
