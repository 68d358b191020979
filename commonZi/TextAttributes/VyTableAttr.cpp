/*
 * Carries values between text and a host table, for the whole table or for one row or column.
 * Writing fills the shared Text() from the table's accessor and then lets the base's Write decide
 * on output. Applying reads a value into an attribute list and hands that list to the table's
 * command interface in one call. Values taken from text are collected first and applied later by
 * ApplyToTable.
 */
#include "commonZi/TextAttributes/VyTableAttr.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "host/tables/ITableAttrAccessor.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/text/AttributeBossList.h"

#include <typeinfo>

using namespace hs;

void VyTableAttr::Reset()
{
    // The base state and the collected values go together; values left behind would be applied
    // again with the next pending one.
    VyAttributes::Reset();
    values_.clear();
}

bool VyTableAttr::TakeFromText(const std::wstring& key, const std::wstring& value)
{
    if (key != GetKey())
        return false;
    // The base keeps just the latest value, so the vector is what preserves earlier rows or
    // columns.
    TakeValue(value);
    values_.push_back(value);
    return true;
}

bool VyTableAttr::WriteTable(const InterfacePtr<ITableModel>&, XERCES_CPP_NAMESPACE::DOMDocument* document,
                             XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    return VyAttributes::Write(0, document, parent);
}

bool VyTableAttr::ApplyValue(const InterfacePtr<ITableModel>&, std::wstring)
{
    return false;
}

bool VyTableAttr::ApplyToTable(const InterfacePtr<ITableModel>& table)
{
    if (!IsPending())
        return false;
    // Works on a copy, so an ApplyValue that takes or resets values cannot invalidate the loop. An
    // exception from one value leaves the loop and the later values unapplied.
    const std::vector<std::wstring> values = values_;
    for (const std::wstring& value : values)
        ApplyValue(table, value);
    return true;
}

bool VyTableAttr::WriteTableLayout(const InterfacePtr<ITableModel>& table, VyTableLayout layout, Missing missing,
                                   IDocument* colourDocument, XERCES_CPP_NAMESPACE::DOMDocument* document,
                                   XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // Cleared first, so that without an accessor or a full set of attributes the text is empty and
    // not that of the previous table.
    Text().clear();
    const InterfacePtr<ITableAttrAccessor> access(table.get(), IID_ITABLEATTRACCESSOR);
    if (access) {
        const auto query = [&](ClassID attributeClass, PMIID iid) { return access->QueryTableAttribute(attributeClass, iid); };
        if (missing == Missing::HoldPlace)
            Text() = VyTableFields::WriteEach(query, layout, colourDocument);
        else if (const std::optional<std::wstring> text = VyTableFields::WriteAll(query, layout, colourDocument))
            Text() = *text;
    }
    return VyAttributes::Write(0, document, parent);
}

bool VyTableAttr::ApplyTableLayout(const InterfacePtr<ITableModel>& table, const std::wstring& value, VyTableLayout layout,
                                   VyReadRule rule)
{
    const InterfacePtr<ITableCommands> apply(table.get(), IID_ITABLECOMMANDS);
    if (!apply)
        return false;
    AttributeBossList list;
    // The list can be empty after a successful read, for example when the only colour did not
    // resolve; no command is then issued.
    if (!VyTableFields::ReadValue(*this, VyTableFields::SplitFields(value), layout, rule, list) || list.IsEmpty())
        return false;
    return apply->ApplyTableOverrides(&list) != kFalse;
}

bool VyTableAttr::WriteLine(const InterfacePtr<ITableModel>& table, Line line, int32 index, VyTableLayout layout,
                            XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ITableAttrAccessor> access(table.get(), IID_ITABLEATTRACCESSOR);
    if (access) {
        const auto query = [&](ClassID attributeClass, PMIID iid) {
            return line == Line::Row ? access->QueryRowAttribute(index, attributeClass, iid)
                                     : access->QueryColumnAttribute(index, attributeClass, iid);
        };
        // The index is put in front only when the layout is complete, so an empty Text() tells
        // WriteLines that the line's attributes are missing.
        if (const std::optional<std::wstring> text = VyTableFields::WriteAll(query, layout, GetDocument()))
            Text() = VyAttrFields::IntText(index) + L":" + *text;
    }
    return VyAttributes::Write(0, document, parent);
}

bool VyTableAttr::WriteLines(const InterfacePtr<ITableModel>& table, Line line, const std::function<bool(int32)>& writeOne)
{
    Text().clear();
    const int32 count = !table ? 0 : line == Line::Row ? table->GetTotalRows() : table->GetTotalCols();
    bool everyOneWrote = true;
    for (int32 index = 0; index < count; ++index) {
        // An empty text after the call ends the run: if row 2 of 5 lacks an attribute, rows 0 and
        // 1 stay written and rows 3 and 4 are not tried. A false result with text present only
        // lowers the final result.
        const bool wrote = writeOne(index);
        if (Text().empty())
            return false;
        everyOneWrote = everyOneWrote && wrote;
    }
    return everyOneWrote;
}

bool VyTableAttr::ApplyLine(const InterfacePtr<ITableModel>& table, Line line, const std::wstring& value, VyTableLayout layout,
                            std::span<const std::size_t> order)
{
    const InterfacePtr<ITableCommands> apply(table.get(), IID_ITABLECOMMANDS);
    if (!apply)
        return false;
    std::vector<std::wstring> fields = VyTableFields::SplitFields(value);
    // Guards front() below, which is undefined on an empty vector.
    if (fields.empty())
        throw std::bad_cast();
    // For "2:1.5:0:3" the index is 2, and "1.5", "0", "3" remain for the layout.
    const int32 index = VyAttrFields::ReadInt(fields.front());
    fields.erase(fields.begin());
    AttributeBossList list;
    if (!VyTableFields::ReadValue(*this, fields, layout, VyReadRule::ByPosition, list, order) || list.IsEmpty())
        return false;
    const bool16 applied = line == Line::Row ? apply->ApplyRowOverrides(&list, index, 1) : apply->ApplyColumnOverrides(&list, index, 1);
    return applied != kFalse;
}
