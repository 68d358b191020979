#pragma once
// The spacings of a table ("TSPACINGS"): two reals, written all or nothing.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTSpacingsAttr : public VyTableAttr
{
public:
    explicit VyTSpacingsAttr(VyStyle* owner) : VyTableAttr(owner, L"TSPACINGS") {}

    bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteTableLayout(table, kLayout, Missing::WriteNothing, GetDocument(), document, parent);
    }
    bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value) override
    {
        return ApplyTableLayout(table, value, kLayout, VyReadRule::ByPosition);
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB662}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB663}, VyTableFieldKind::Real}};
};
