/*
 * Moves one key between text and a single table cell. Subclasses call the two layout helpers,
 * which use the table's accessor for writing and its command interface for applying.
 */
#include "commonZi/TextAttributes/VyTableCellAttr.h"

#include "host/tables/ITableAttrAccessor.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/text/AttributeBossList.h"

using namespace hs;

bool VyTableCellAttr::WriteCell(const InterfacePtr<ITableModel>&, const GridAddress&, XERCES_CPP_NAMESPACE::DOMDocument* document,
                                XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    return VyAttributes::Write(0, document, parent);
}

bool VyTableCellAttr::ApplyToCell(const InterfacePtr<ITableModel>&, int32, int32)
{
    return false;
}

bool VyTableCellAttr::WriteCellLayout(const InterfacePtr<ITableModel>& table, const GridAddress& cell, VyTableLayout layout,
                                      XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // Text left from the cell written before would otherwise go out for a cell that lacks an
    // attribute.
    Text().clear();
    const InterfacePtr<ITableAttrAccessor> access(table.get(), IID_ITABLEATTRACCESSOR);
    if (access) {
        const auto query = [&](ClassID attributeClass, PMIID iid) {
            return access->QueryCellAttribute(cell, attributeClass, iid, nullptr, 1);
        };
        if (const std::optional<std::wstring> text = VyTableFields::WriteAll(query, layout, GetDocument()))
            Text() = *text;
    }
    return VyAttributes::Write(0, document, parent);
}

bool VyTableCellAttr::ApplyCellLayout(const InterfacePtr<ITableModel>& table, int32 a, int32 b, VyTableLayout layout, VyReadRule rule)
{
    if (!IsPending())
        return false;
    const InterfacePtr<ITableCommands> apply(table.get(), IID_ITABLECOMMANDS);
    // The result reports the pending flag, not success, so a missing interface still gives true.
    if (!apply)
        return true;
    AttributeBossList list;
    // A failed or empty read issues no command. The whole value goes to the cell in one call, so a
    // std::bad_cast while reading leaves the cell untouched.
    if (VyTableFields::ReadValue(*this, VyTableFields::SplitFields(GetValue()), layout, rule, list) && !list.IsEmpty())
        apply->ApplyCellOverrides(&list, table->GetCellArea({a, b}));
    return true;
}
