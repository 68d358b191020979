/*
 * Writes a table's property fields followed by its style name, and applies the fields alone; both
 * directions use the same field table.
 */
#include "commonZi/TextAttributes/VyTPropertyAttr.h"

#include "common/VyTextUtils.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/IStyleInfo.h"
#include "host/styles/StyleIDs.h"
#include "host/tables/ITableAttrAccessor.h"
#include "host/tables/ITableModel.h"

using namespace hs;

bool VyTPropertyAttr::WriteTable(const InterfacePtr<ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                                 XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // The text is kept in the object, so without this a table that has no named style would be
    // written with the previous table's value.
    Text().clear();
    const InterfacePtr<ITableAttrAccessor> access(table.get(), IID_ITABLEATTRACCESSOR);
    IDataBase* db = table ? hs::GetDataBase(table.get()) : nullptr;
    const InterfacePtr<IStyleInfo> named = access && db ? InterfacePtr<IStyleInfo>(db, access->GetTableStyleUID(), IID_ISTYLEINFO)
                                                        : InterfacePtr<IStyleInfo>();
    if (named) {
        const auto query = [&](ClassID attributeClass, PMIID iid) { return access->QueryTableAttribute(attributeClass, iid); };
        std::wstring name = named->GetName().GetWString();
        // A ":" separates fields, so one inside the name would look like the start of another
        // field. Only the local copy changes.
        ReplaceAll(name, L":", L"_");
        Text() = VyTableFields::WriteEach(query, kLayout, GetContextDocument());
        // Seven colons stand for eight empty fields, which keeps the name in ninth place: "A:B"
        // then gives "::::::::A_B".
        if (Text().empty())
            Text() = std::wstring(7, L':');
        Text() += L":" + name;
    }
    return VyAttributes::Write(0, document, parent);
}

bool VyTPropertyAttr::ApplyValue(const InterfacePtr<ITableModel>& table, std::wstring value)
{
    return ApplyTableLayout(table, value, kLayout, VyReadRule::InTurn);
}
