/*
 * Builds the properties shown for an item, decides which may be edited, and runs property searches
 * on the server. Keys tie these together: MakeKey forms them, IsEditable reads them back to find
 * the matching auxiliary record, and RunSearch accepts a condition only if its key belongs to a
 * filter field or is the auxiliary-data key. Filter fields therefore have to be added before a
 * search. Search, BuildFilterFields and Import do nothing here.
 */
#include "ui/properties/sheets/ZelObjectProperty.h"

#include <charconv>
#include <fmt/format.h>
#include <memory>
#include <set>

#include "common/VyLogger.h"
#include "common/VyTranslations.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SDDefAuxData.h"
#include "soap/Commands/SDFilterParameter.h"
#include "soap/Commands/SOAuxData.h"
#include "soap/Commands/SOBase.h"
#include "soap/Commands/SoapCommand.h"
#include "soapH.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/list/VyItemsList.h"

namespace
{
constexpr int kEditPropertiesPrivilege = 1007;

// The definition id written after ".AuxData" in a key: a whole decimal number, blanks around it
// allowed; false when the rest is anything else.
bool ReadObjectPropertyAuxDataId(std::string_view rest, int& id)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && isBlank(rest.back()))
        rest.remove_suffix(1);
    if (rest.empty())
        return false;
    // The end check rejects trailing text: "12" gives 12, while "12x" stops at the x and fails. A
    // number too large for int fails through the error code.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    return error == std::errc() && end == rest.data() + rest.size();
}
} // namespace

ZelObjectProperty::ZelObjectProperty() = default;

ZelObjectProperty::~ZelObjectProperty() = default;

void ZelObjectProperty::Search(const std::vector<ZelFilterCondition>&, VyItemsList&)
{
}

void ZelObjectProperty::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    if (item != nullptr)
        AddCommonProperties(properties, *item);
}

void ZelObjectProperty::BuildFilterFields()
{
}

bool ZelObjectProperty::CanImport() const
{
    return false;
}

void ZelObjectProperty::Import()
{
}

// Rules apply from strict to specific: the item's id is never editable, then the privilege
// decides, and for an auxiliary value its own record can still forbid editing. Without an item
// only the privilege counts.
bool ZelObjectProperty::IsEditable(const std::string& key, const ZelItem* item) const
{
    if (item != nullptr && key == MakeKey(*item, "ItemId"))
        return false;
    const bool allowed = ZelPrivileges::GetInstance().HasPrivilege(kEditPropertiesPrivilege, 0, 0);
    // Past this point the privilege is held, so each later return of allowed means true.
    if (!allowed || item == nullptr || item->GetAuxData() == nullptr)
        return allowed;
    const std::string auxPrefix = MakeKey(*item, "AuxData");
    if (!key.starts_with(auxPrefix))
        return allowed;
    int definitionId = 0;
    // The prefix also fits keys that merely begin with "AuxData"; those without a whole number
    // after it fall back to the privilege.
    if (!ReadObjectPropertyAuxDataId(std::string_view(key).substr(auxPrefix.size()), definitionId))
        return allowed;
    const vys__array& values = *item->GetAuxData();
    for (int i = 0; i < values.__sizeitem; ++i) {
        vys__array* row = values.GetArray(i);
        if (row == nullptr)
            continue;
        const SOAuxData value(row);
        // The first record with the id decides; hidden records are considered as well.
        if (value.GetDefinitionId() == definitionId)
            return value.IsEditable();
    }
    return allowed;
}

bool ZelObjectProperty::HasObservations() const
{
    return false;
}

// Joins the item's kind key and the field with a point: kind "Kind" and field "ItemId" give
// "Kind.ItemId".
std::string ZelObjectProperty::MakeKey(const ZelItem& item, std::string_view field)
{
    std::string key = item.GetKindKey();
    key += '.';
    key += field;
    return key;
}

// A prefix test, so it accepts whatever follows "Channel", such as the id in "Channel3".
bool ZelObjectProperty::IsChannelKey(const std::string& key, const ZelItem& item)
{
    return key.starts_with(MakeKey(item, "Channel"));
}

void ZelObjectProperty::AddFilterField(const ZelProperty& property)
{
    filterFields_.push_back(property);
}

// Appends id, name, observations if the sheet has them, visible auxiliary values and channels, in
// that order. Each key is built first because IsEditable needs it to judge that one property.
void ZelObjectProperty::AddCommonProperties(std::vector<ZelProperty>& properties, const ZelItem& item) const
{
    std::string key = MakeKey(item, "ItemId");
    properties.emplace_back(ZelProperty::IntegerType, Translate(L"ID"), key, IsEditable(key, &item), item.GetId(),
                            true, false);
    key = MakeKey(item, "ItemName");
    properties.emplace_back(ZelProperty::TextType, Translate(L"Name"), key, IsEditable(key, &item), item.GetName(),
                            true, false);
    if (HasObservations()) {
        key = MakeKey(item, "Observations");
        properties.emplace_back(ZelProperty::TextType, Translate(L"Observations"), key, IsEditable(key, &item),
                                item.GetObservations(), false, false);
    }
    if (const vys__array* values = item.GetAuxData()) {
        for (int i = 0; i < values->__sizeitem; ++i) {
            vys__array* row = values->GetArray(i);
            if (row == nullptr)
                continue;
            const SOAuxData value(row);
            if (!value.GetBoolField4())
                continue;
            // The id is written directly after "AuxData", the form IsEditable parses: definition
            // 12 ends in "AuxData12".
            key = MakeKey(item, fmt::format("AuxData{:d}", value.GetDefinitionId()));
            properties.emplace_back(value.GetDefinitionId(), value.GetValueType(), value.GetName(), key,
                                    value.GetIntField8(), value.GetBoolField3(), IsEditable(key, &item),
                                    value.GetValue(), true, false);
        }
    }
    for (const auto& [channelId, channel] : item.GetChannels()) {
        key = MakeKey(item, fmt::format("Channel{:d}", channelId));
        properties.emplace_back(ZelProperty::BooleanType, Translate(L"Channel ") + channel.name, key,
                                IsEditable(key, &item), channel.flag != 0, true, false);
    }
}

// All these fields share the one key; the definition id passed with each tells them apart. A
// failed call adds no fields, and definitions with a false GetBoolField6 are skipped.
void ZelObjectProperty::AddAuxDataFilterFields(SoapCommand& command, const std::string& key)
{
    ZelServerCall call;
    if (!call.Execute(command, nullptr, false))
        return;
    for (int i = 0; i < command.GetResultCount0(); ++i) {
        SDDefAuxData definition;
        if (!command.GetDefAuxData(i, definition) || !definition.GetBoolField6())
            continue;
        AddFilterField(ZelProperty(definition.GetIntField0(), definition.GetIntField1(), definition.GetStringField2(),
                                   key, definition.GetIntField3(), definition.GetBoolField4(),
                                   definition.GetBoolField7(), definition.GetItemField5(), true, false));
    }
}

// Rows reach the command only through addRow, so it must write into the same command that is
// executed below. The order matters: save the display status, add the rows, clear the list,
// execute, then restore the status.
void ZelObjectProperty::RunSearch(SoapCommand& command, const FilterRowAdder& addRow,
                                  const std::vector<ZelFilterCondition>& conditions, VyItemsList& list,
                                  const std::string& auxDataKey) const
{
    ZelServerCall call;
    ZelDisplayStatusManager& statuses = ZelDisplayStatusManager::GetInstance();
    // Has to happen while the old items are still in the list; an empty list is not saved.
    if (list.GetPersistStatus() && !list.GetItems().empty())
        statuses.SaveStatus(list);

    // A condition's key travels as the server's column expression, which the server puts into its
    // query: only the sheet's own expressions are sent. The filter panel builds its conditions from
    // these fields, so it never meets the drop; any other caller's foreign key is logged.
    std::set<std::string> searchableKeys{auxDataKey};
    // Base keys are collected because a condition carries its key without an index suffix.
    for (const ZelProperty& field : filterFields_)
        searchableKeys.insert(field.GetBaseKey());
    for (const ZelFilterCondition& condition : conditions) {
        if (!searchableKeys.contains(condition.key)) {
            VyLogger::GetInstance().LogString(VyLogLevel::kWarn, "Search dropped a condition on the unknown key \"{}\"",
                                              condition.key);
            continue;
        }
        SDFilterParameter row;
        row.SetIntField0(condition.operatorCode);
        row.SetIntField1(condition.propertyIndex);
        row.SetBoolField2(condition.indexed != 0);
        row.SetIntField3(condition.valueType);
        row.SetStringField4(condition.value);
        row.SetStringField5(condition.secondValue);
        row.SetCStringField6(condition.key);
        addRow(row);
    }

    // Clearing comes before the call, so a failed search leaves an empty list rather than the
    // previous results.
    list.Clear();
    if (call.Execute(command, nullptr, true)) {
        // The rows in one batch: the list's view takes them all at once.
        list.BeginAddingItems();
        for (int i = 0; i < command.GetResultCount0(); ++i) {
            const std::unique_ptr<SOBase> object = command.GetResultObject(i);
            if (object == nullptr)
                continue;
            // An object that yields no item is skipped. Release follows AddItem so that the loop's
            // own reference keeps the item alive until the list has taken it.
            if (ZelItem* item = ZelItem::CreateFromServerObject(*object, false)) {
                list.AddItem(item);
                item->Release();
            }
        }
        list.EndAddingItems();
    }
    // Runs after the batch has ended, when the new items are in place, and also after a failed
    // call.
    if (list.GetPersistStatus())
        statuses.LoadStatus(list);
}
