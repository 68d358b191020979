#pragma once
// The dimensions of each column of a table ("TCDIMENSIONS"): the column number and three reals.
// One value per column, from column 0 up to the first column whose attributes are missing.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTCDimenionsAttr : public VyTableAttr
{
public:
    explicit VyTCDimenionsAttr(VyStyle* owner) : VyTableAttr(owner, L"TCDIMENSIONS") {}

    bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteLines(table, Line::Column, [&](hs::int32 column) { return WriteColumn(table, column, document, parent); });
    }
    bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value) override
    {
        return ApplyLine(table, Line::Column, value, kLayout);
    }
    /** Writes the one column's value, all or nothing. */
    virtual bool WriteColumn(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 column, XERCES_CPP_NAMESPACE::DOMDocument* document,
                          XERCES_CPP_NAMESPACE::DOMElement* parent)
    {
        return WriteLine(table, Line::Column, column, kLayout, document, parent);
    }

private:
    static constexpr VyTableField kLayout[] = {{hs::ClassID{0xB60D}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6DF}, VyTableFieldKind::Real},
                                                 {hs::ClassID{0xB6E0}, VyTableFieldKind::Real}};
};
