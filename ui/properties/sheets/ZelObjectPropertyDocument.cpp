/*
 * Lists, filters and searches documents. Unlike the sheets that extend the common properties,
 * GetItemProperties never calls the base, so the list holds just what is added here. The filter
 * fields built in the constructor supply the keys that RunSearch later accepts in a condition, so
 * fields and search must use the same key strings.
 */
#include "ui/properties/sheets/ZelObjectPropertyDocument.h"

#include "common/VyTranslations.h"
#include "session/ZelPrivileges.h"
#include "soap/Commands/SCGetDefAuxDataDocuments.h"
#include "soap/Commands/SCGetTemplates.h"
#include "ui/browser/ZelItemDocument.h"
#include "ui/properties/detail/SheetAuxValues.h"

namespace
{
constexpr int kDocumentKind = 7;
constexpr int kChangeDocumentsPrivilege = 1095;
} // namespace

ZelObjectPropertyDocument::ZelObjectPropertyDocument()
{
    BuildFilterFields();
}

ZelObjectPropertyDocument::~ZelObjectPropertyDocument() = default;

int ZelObjectPropertyDocument::GetKind() const
{
    return kDocumentKind;
}

std::wstring ZelObjectPropertyDocument::GetTitle() const
{
    return Translate(L"Document");
}

void ZelObjectPropertyDocument::Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList& list)
{
    SCGetTemplates command;
    // The lambda holds a reference to the local command, which works because RunSearch finishes
    // with it before Search returns.
    RunSearch(command, [&command](SDFilterParameter& row) { command.AddRecordParam0(row); }, conditions, list,
              kAuxDataFilterKey);
}

void ZelObjectPropertyDocument::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    const auto* document = dynamic_cast<const ZelItemDocument*>(item);
    if (document == nullptr || document->GetKind() != kDocumentKind)
        return;
    // Asked once and used for the name and the auxiliary values. These flags bypass IsEditable, so
    // privilege 1007 has no say in them.
    const bool mayChange = ZelPrivileges::GetInstance().HasPrivilege(kChangeDocumentsPrivilege, 0, 0);
    properties.emplace_back(ZelProperty::TextType, Translate(L"Name"), "documentos.ItemName", mayChange,
                            document->GetName(), true, false);
    properties.emplace_back(ZelProperty::BooleanType, Translate(L"Checked Out"), "documentos.Checkedout", false,
                            document->GetData().checkedOut, true, false);
    // Both conditions must hold: with 1095 granted, a value whose own flag is off still shows as
    // read-only.
    sheet_aux_values::ForEachVisibleAuxValue(*document, [&](const SOAuxData& value) {
        properties.emplace_back(value.GetDefinitionId(), value.GetValueType(), value.GetName(), "documentos.AuxData",
                                value.GetIntField8(), value.GetBoolField3(), mayChange && value.IsEditable(),
                                value.GetValue(), true, false);
    });
}

void ZelObjectPropertyDocument::BuildFilterFields()
{
    AddFilterField(ZelProperty(ZelProperty::TextType, Translate(L"Name"), "t.NAME", true, std::wstring(), true, false));
    AddFilterField(ZelProperty(ZelProperty::BooleanType, Translate(L"Checked Out"), "CHECKEDOUT", true, false, true,
                               false));
    SCGetDefAuxDataDocuments definitions;
    // If the command fails, the sheet is left with the two fixed fields, and nothing here asks
    // again later.
    AddAuxDataFilterFields(definitions, kAuxDataFilterKey);
}
