/*
 * Builds the stroke layout from a set of classes and passes it to the cell writer, the cell
 * applier or the plain field reader, so all three agree on the field order.
 */
#include "commonZi/TextAttributes/VyTEStrokeAttr.h"

bool VyTEStrokeAttr::ReadStrokeFields(const VyAttributes& resolver, const std::vector<std::wstring>& fields,
                                      const VyStrokeClasses& classes, hs::AttributeBossList& list)
{
    // This one is static and has no value of its own, so the caller supplies both the split fields
    // and the resolver.
    return VyTableFields::ReadValue(resolver, fields, VyTableFields::StrokeLayout(classes), VyReadRule::ByPosition, list);
}

bool VyTEStrokeAttr::WriteCellStroke(const hs::InterfacePtr<hs::ITableModel>& table, const hs::GridAddress& cell,
                                     const VyStrokeClasses& classes, XERCES_CPP_NAMESPACE::DOMDocument* document,
                                     XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    return WriteCellLayout(table, cell, VyTableFields::StrokeLayout(classes), document, parent);
}

bool VyTEStrokeAttr::ApplyCellStroke(const hs::InterfacePtr<hs::ITableModel>& table, hs::int32 a, hs::int32 b,
                                     const VyStrokeClasses& classes)
{
    // No text is passed in: the value must already be known to this object before the call.
    return ApplyCellLayout(table, a, b, VyTableFields::StrokeLayout(classes), VyReadRule::ByPosition);
}
