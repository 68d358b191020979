#pragma once
// The base of the four edge strokes of a table cell, whose values share one layout of eleven
// fields: weight, type (two fields), colour (UID and colour text), tint, overprint, gap colour
// (two fields), gap tint, gap overprint.

#include "commonZi/TextAttributes/VyTableCellAttr.h"

#include <vector>

class VyTEStrokeAttr : public VyTableCellAttr
{
public:
    VyTEStrokeAttr(VyStyle* owner, const wchar_t* key, const VyStrokeClasses& classes)
        : VyTableCellAttr(owner, key), classes_(classes)
    {
    }

    /** Writes the stroke of this key's classes. */
    bool WriteCell(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell, XERCES_CPP_NAMESPACE::DOMDocument* document,
                   XERCES_CPP_NAMESPACE::DOMElement* parent) override
    {
        return WriteCellStroke(table, cell, classes_, document, parent);
    }
    /** Applies the known stroke value to this key's classes. */
    bool ApplyToCell(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b) override
    {
        return ApplyCellStroke(table, a, b, classes_);
    }

    /** Reads a stroke value's fields by position (flags true only for "1") and adds the eight
        attributes of the classes to the list; as VyTableFields::ReadValue. */
    static bool ReadStrokeFields(const VyAttributes& resolver, const std::vector<std::wstring>& fields,
                                 const VyStrokeClasses& classes, hs::AttributeBossList& list);

protected:
    bool WriteCellStroke(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell, const VyStrokeClasses& classes,
                         XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent);
    bool ApplyCellStroke(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b, const VyStrokeClasses& classes);

private:
    VyStrokeClasses classes_;
};
