#pragma once
// The keep settings of each row of a table ("TRKEEPS"): the row number and two integers.
// One value per row, from row 0 up to the first row whose attributes are missing.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTRKeepsAttr : public VyTableAttr
{
public:
    explicit VyTRKeepsAttr(VyStyle* owner) : VyTableAttr(owner, L"TRKEEPS") {}

    bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteLines(table, Line::Row, [&](hs::int32 row) { return WriteRow(table, row, document, parent); });
    }
    bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value) override
    {
        return ApplyLine(table, Line::Row, value, kLayout);
    }
    /** Writes the one row's value, all or nothing. */
    virtual bool WriteRow(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 row, XERCES_CPP_NAMESPACE::DOMDocument* document,
                          XERCES_CPP_NAMESPACE::DOMElement* parent)
    {
        return WriteLine(table, Line::Row, row, kLayout, document, parent);
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB6A1}, VyTableFieldKind::Integer},
                                                 {hs::ClassID{0x10407}, VyTableFieldKind::Integer}};
};
