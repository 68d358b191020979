#pragma once
// The base of the four outer borders of a table, whose values share the stroke layout of the cell
// edges, read from the table's own attributes.

#include "commonZi/TextAttributes/VyTableAttr.h"

class VyTBordersAttr : public VyTableAttr
{
public:
    VyTBordersAttr(VyStyle* owner, const wchar_t* key, const VyStrokeClasses& classes)
        : VyTableAttr(owner, key), classes_(classes)
    {
    }

    /** Writes the border of this key's classes. */
    bool WriteTable(const hs::InterfacePtr<hs::ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                    XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteBorder(table, classes_, document, parent);
    }
    /** Applies one stroke value to this key's classes. */
    bool ApplyValue(const hs::InterfacePtr<hs::ITableModel>& table, std::wstring value) override
    {
        return ApplyBorder(table, value, classes_);
    }

    /** Writes the border of the classes, all or nothing; colour texts made in GetDocument. */
    virtual bool WriteBorder(const hs::InterfacePtr<hs::ITableModel>& table, const VyStrokeClasses& classes,
                             XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);

protected:
    /** Reads a stroke value by position and applies it to the whole table. */
    bool ApplyBorder(const hs::InterfacePtr<hs::ITableModel>& table, const std::wstring& value, const VyStrokeClasses& classes);

private:
    VyStrokeClasses classes_;
};
