#pragma once
// The base of the four outer borders of a table, whose values share the stroke layout of the cell
// edges, read from the table's own attributes.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTBordersAttr : public VyTableAttr
{
public:
    using VyTableAttr::VyTableAttr;

    /** Writes the border of the classes, all or nothing; colour texts made in GetDocument. */
    virtual bool WriteBorder(const hs::InterfacePtr<hs::ITableModel>& table, const VyStrokeClasses& classes,
                             XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);

protected:
    /** Reads a stroke value by position and applies it to the whole table. */
    bool ApplyBorder(const hs::InterfacePtr<hs::ITableModel>& table, const std::wstring& value, const VyStrokeClasses& classes);
};
