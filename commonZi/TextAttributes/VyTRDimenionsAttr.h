#pragma once
// The dimensions of each row of a table ("TRDIMENSIONS"): the row number, an integer and three reals.
// One value per row, from row 0 up to the first row whose attributes are missing.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTRDimenionsAttr : public VyTableAttr
{
public:
    explicit VyTRDimenionsAttr(VyStyle* owner) : VyTableAttr(owner, L"TRDIMENSIONS") {}

    bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteLines(table, Line::Row, [&](hs::int32 row) { return WriteRow(table, row, document, parent); });
    }
    bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value) override
    {
        return ApplyLine(table, Line::Row, value, kLayout, kOrder);
    }
    /** Writes the one row's value, all or nothing. */
    virtual bool WriteRow(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 row, XERCES_CPP_NAMESPACE::DOMDocument* document,
                          XERCES_CPP_NAMESPACE::DOMElement* parent)
    {
        return WriteLine(table, Line::Row, row, kLayout, document, parent);
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB69F}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0xB60C}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB66E}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB66F}, VyTableFieldKind::Real}};
    // The objects are made with the reals first, then the integer.
    static constexpr std::size_t kOrder[] = {1, 2, 3, 0};
};
