/*
 * Expands a border's eight classes into the stroke field layout for both writing and applying, so
 * the two directions share one field order.
 */
#include "commonZi/TextAttributes/VyTBordersAttr.h"

using namespace hs;

bool VyTBordersAttr::WriteBorder(const InterfacePtr<ITableModel>& table, const VyStrokeClasses& classes,
                                 XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    return WriteTableLayout(table, VyTableFields::StrokeLayout(classes), Missing::WriteNothing, GetDocument(), document, parent);
}

bool VyTBordersAttr::ApplyBorder(const InterfacePtr<ITableModel>& table, const std::wstring& value, const VyStrokeClasses& classes)
{
    // The same read rule as for the cell edges, where a flag is true only for "1".
    return ApplyTableLayout(table, value, VyTableFields::StrokeLayout(classes), VyReadRule::ByPosition);
}
