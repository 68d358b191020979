/*
 * Lists, filters, searches and guards the editing of editorial items. GetItemProperties adds the
 * common properties, then choice lists that depend on the item's configuration unit, then plain
 * values, and takes each of its own editable flags from IsEditable. The stage list is cut down to
 * the moves the unit permits from the current stage. The filter fields come from a fixed table
 * followed by the server's auxiliary definitions, and their keys are what RunSearch matches
 * conditions against.
 */
#include "ui/properties/sheets/ZelObjectPropertyEI.h"

#include <string_view>

#include "common/VyTranslations.h"
#include "session/ZelCEManager.h"
#include "session/ZelGlobalData.h"
#include "session/ZelPrivileges.h"
#include "soap/Commands/SCGetDefAuxDataEI.h"
#include "soap/Commands/SCGetEIs.h"
#include "ui/browser/ZelItemEi.h"

namespace
{
constexpr int kEiKind = 6;
constexpr int kEiChannelsPrivilege = 1093;
constexpr int kEiStagePrivilege = 1100;

// The fixed filter fields: the server column each one constrains, its label and value type.
struct EiFilterField
{
    const char* key;
    const wchar_t* label;
    int type;
};

// The keys are SQL columns or expressions, so they must fit the server's query exactly. The two
// date entries turn a Unix time into a DATE and so drop the time of day: 09:15 and 17:40 on one
// day compare as equal. The type also selects the empty start value in BuildFilterFields.
constexpr EiFilterField kEiFilterFields[] = {
    {"ei.ID", L"ID", ZelProperty::IntegerType},
    {"ei.NOMBRE", L"Name", ZelProperty::TextType},
    {"tipo_ei.NOMBRE", L"Type", ZelProperty::TextType},
    {"etapas_ei.NAME", L"Stage", ZelProperty::TextType},
    {"esq.NOMBRE", L"Schema", ZelProperty::TextType},
    {"inst_publicaciones.NOMBRE", L"Publication instance", ZelProperty::TextType},
    {"usuarios.NOMBRE", L"Checked out by", ZelProperty::TextType},
    {"cast(from_unixtime(ei.FECHA_ULTIMO_DEPOSITAR,'%Y-%m-%d') as DATE)", L"Last check in date",
     ZelProperty::DateType},
    {"us2.NOMBRE", L"Created by", ZelProperty::TextType},
    {"cast(from_unixtime(ei.FECHA_CREACION,'%Y-%m-%d') as DATE)", L"Creation date", ZelProperty::DateType},
};

// Values the server maintains: never edited here.
constexpr std::string_view kEiReadOnlyKeys[] = {"Ei.CheckedoutBy", "Ei.LastCheckinDate", "Ei.InstancePub",
                                                "Ei.CreatedBy",    "Ei.CreationDate",    "Ei.ContentsSequence",
                                                "Ei.IsTemplate"};

// Checks the class but not the kind. GetItemProperties tests the kind itself, while IsEditable
// applies its rules to any item of this class.
const ZelItemEi* AsEditorialItem(const ZelItem* item)
{
    return dynamic_cast<const ZelItemEi*>(item);
}

// The stages of the item's configuration unit that the unit's table lets the item move to from its
// current stage (the current stage included), in the unit's order.
ZelProperty::Choices EiNextStageChoices(const ZelItemEi& item)
{
    ZelCEManager& units = ZelCEManager::GetInstance();
    const int current = item.GetData().stageId;
    const std::vector<ZelValidNextStageData>& tables = units.GetValidNextEIStages(item.GetCEId());
    ZelProperty::Choices choices;
    // Stages form the outer loop so that the result keeps the unit's order, whatever the order of
    // the tables. With stages 1, 2, 3, current stage 1, one table allowing 1 to 3 and another
    // allowing 1 to 2 and 1 to 3, the choices are 2, 3.
    for (const ZelEiStageData& stage : units.GetEiStages(item.GetCEId())) {
        const ZelValidNextStageData::NextStage move{current, stage.GetId()};
        for (const ZelValidNextStageData& table : tables) {
            if (table.IsValidTransition(move)) {
                ZelProperty::AddPropertyChoice(choices, stage.GetId(), stage.GetName());
                // One table that permits the move is enough. Stopping here keeps a stage permitted
                // by several tables from being listed twice.
                break;
            }
        }
    }
    return choices;
}
} // namespace

ZelObjectPropertyEI::ZelObjectPropertyEI()
{
    BuildFilterFields();
}

ZelObjectPropertyEI::~ZelObjectPropertyEI() = default;

int ZelObjectPropertyEI::GetKind() const
{
    return kEiKind;
}

std::wstring ZelObjectPropertyEI::GetTitle() const
{
    return Translate(L"Entity Information");
}

void ZelObjectPropertyEI::Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList& list)
{
    SCGetEIs command;
    RunSearch(command, [&command](SDFilterParameter& row) { command.AddRecordParam0(row); }, conditions, list,
              kAuxDataFilterKey);
}

void ZelObjectPropertyEI::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    const ZelItemEi* ei = AsEditorialItem(item);
    // The null test must come first, as the kind is read through the same pointer.
    if (ei == nullptr || item->GetKind() != GetKind())
        return;
    AddCommonProperties(properties, *ei);

    const ZelItemEi::Data& data = ei->GetData();
    const auto editable = [&](const char* key) { return IsEditable(key, ei); };
    // Takes the choices by value so that callers can move a finished list in and it can be moved
    // on into the property without a copy.
    const auto addList = [&](ZelProperty::Choices choices, const wchar_t* label, const char* key, int value) {
        properties.emplace_back(std::move(choices), ZelProperty::ListType, Translate(label), key, editable(key), value,
                                true, false);
    };
    // Class and schema choices come from the global caches and stages from the unit, but all three
    // are offered only when the item has a unit.
    if (ei->GetCEId() != 0) {
        ZelGlobalData& global = ZelGlobalData::GetInstance();
        ZelProperty::Choices types;
        for (const auto& [id, type] : global.GetEITypes(false))
            ZelProperty::AddPropertyChoice(types, id, type.GetName());
        addList(std::move(types), L"Class", "Ei.Type", data.typeId);
        addList(EiNextStageChoices(*ei), L"Stage", "Ei.Stage", data.stageId);
        ZelProperty::Choices schemas;
        for (const auto& [id, schema] : global.GetSchemas(false))
            ZelProperty::AddPropertyChoice(schemas, id, schema.GetName());
        addList(std::move(schemas), L"Schema", "Ei.Schema", data.schemaId);
    } else {
        // A single blank choice with id 0 keeps the stage row in the panel although unit 0 offers
        // no stages; class and schema are left out.
        ZelProperty::Choices placeholder;
        ZelProperty::AddPropertyChoice(placeholder, 0, L" ");
        addList(std::move(placeholder), L"Stage", "Ei.Stage", data.stageId);
    }

    const auto addText = [&](const wchar_t* label, const char* key, const std::wstring& value, bool isInline) {
        properties.emplace_back(ZelProperty::TextType, Translate(label), key, editable(key), value, isInline, false);
    };
    const auto addDate = [&](const wchar_t* label, const char* key, const std::string& value) {
        properties.emplace_back(ZelProperty::DateType, Translate(label), key, editable(key), value, true, false);
    };
    addText(L"Publication instance", "Ei.InstancePub", data.pubInstanceName, true);
    addText(L"Checked out by", "Ei.CheckedoutBy", data.layoutCheckedOutBy, true);
    addDate(L"Last check in date", "Ei.LastCheckinDate", data.lastCheckinDate);
    addText(L"Created by", "Ei.CreatedBy", data.createdBy, true);
    addDate(L"Creation date", "Ei.CreationDate", data.creationDate);
    properties.emplace_back(ZelProperty::IntegerType, Translate(L"Contents sequence"), "Ei.ContentsSequence",
                            editable("Ei.ContentsSequence"), data.contentsSequence, true, false);
    // The only text added with the inline flag off. The common properties carry no observations
    // for this sheet, because HasObservations keeps the base's false, so they are added here.
    addText(L"Observations", "Ei.Observations", ei->GetObservations(), false);
    properties.emplace_back(ZelProperty::BooleanType, Translate(L"Is template"), "Ei.IsTemplate",
                            editable("Ei.IsTemplate"), data.isTemplate, true, false);
}

void ZelObjectPropertyEI::BuildFilterFields()
{
    for (const EiFilterField& field : kEiFilterFields) {
        const std::wstring label = Translate(field.label);
        // The start value must have the C++ type that goes with the property type: int for
        // integers, narrow string for dates, wide string for text. A new type in the table falls
        // into the text branch unless it gets its own.
        if (field.type == ZelProperty::IntegerType)
            AddFilterField(ZelProperty(field.type, label, field.key, true, 0, true, false));
        else if (field.type == ZelProperty::DateType)
            AddFilterField(ZelProperty(field.type, label, field.key, true, std::string(), true, false));
        else
            AddFilterField(ZelProperty(field.type, label, field.key, true, std::wstring(), true, false));
    }
    // Comes after the fixed fields because the filter panel shows fields in the order they were
    // added.
    SCGetDefAuxDataEI definitions;
    AddAuxDataFilterFields(definitions, kAuxDataFilterKey);
}

bool ZelObjectPropertyEI::IsEditable(const std::string& key, const ZelItem* item) const
{
    // Kept as a fallback instead of an early refusal, because channels and the stage are decided
    // by their own privileges. A user without 1007 who holds 1100 for the item's stage can change
    // the stage but not the schema.
    const bool allowed = ZelObjectProperty::IsEditable(key, item);
    const ZelItemEi* ei = AsEditorialItem(item);
    if (ei == nullptr)
        return allowed;
    // Tested before any privilege, so no grant can open these keys.
    for (const std::string_view readOnly : kEiReadOnlyKeys) {
        if (key == readOnly)
            return false;
    }
    const int group = ei->GetData().sheetPrivilegeGroupId;
    if (IsChannelKey(key, *ei))
        return ZelPrivileges::GetInstance().HasPrivilege(kEiChannelsPrivilege, ei->GetCEId(), group);
    // Depends on the stage the item is in now, not on the one chosen, so the answer can change
    // once the item has moved.
    if (key == "Ei.Stage")
        return ZelPrivileges::GetInstance().HasStagePrivilege(kEiStagePrivilege, ei->GetData().stageId, ei->GetCEId(),
                                                              group);
    return allowed;
}
