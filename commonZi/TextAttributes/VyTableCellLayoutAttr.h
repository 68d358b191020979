#pragma once
// The base of the cell keys whose value is one layout of cell attributes: each key gives its
// layout and how its value is read.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

class VyTableCellLayoutAttr : public VyTableCellAttr
{
public:
    VyTableCellLayoutAttr(VyStyle* owner, const wchar_t* key, VyTableLayout layout, VyReadRule rule)
        : VyTableCellAttr(owner, key), layout_(layout), rule_(rule)
    {
    }

    bool WriteCell(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell, XERCES_CPP_NAMESPACE::DOMDocument* document,
                   XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteCellLayout(table, cell, layout_, document, parent);
    }
    bool ApplyToCell(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b) override
    {
        return ApplyCellLayout(table, a, b, layout_, rule_);
    }

private:
    VyTableLayout layout_;
    VyReadRule rule_;
};
