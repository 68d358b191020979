/*
 * Builds the property rows of a task and decides which of them may be changed. GetItemProperties
 * appends to the base rows through small helpers, one for each form of value, and every helper
 * asks IsEditable about the key it is given. IsEditable takes the base answer first and then only
 * withdraws permission, so the keys in both methods and in kTaskFixedKeys must stay the same.
 */
#include "ui/properties/sheets/ZelObjectPropertyTask.h"

#include <array>

#include "common/VyDateUtils.h"
#include "common/VyTranslations.h"
#include "session/ZelGlobalData.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemTask.h"

namespace
{
constexpr int kTaskKind = 12;
constexpr int kObsoleteTaskPrivilege = 605;

// Null for a null item, another class or a kind other than 12; callers rely on this single test
// before they use the item.
const ZelItemTask* AsTask(const ZelItem* item)
{
    const auto* task = dynamic_cast<const ZelItemTask*>(item);
    return task != nullptr && task->GetKind() == kTaskKind ? task : nullptr;
}

// The keys the server maintains: never edited.
constexpr std::array<const char*, 5> kTaskFixedKeys{"Task.NameText", "Task.AssignationDate", "Task.ReceptionDate",
                                                    "Task.ConfirmationDate", "Task.ResponseDate"};
} // namespace

ZelObjectPropertyTask::ZelObjectPropertyTask() = default;

ZelObjectPropertyTask::~ZelObjectPropertyTask() = default;

int ZelObjectPropertyTask::GetKind() const
{
    return kTaskKind;
}

std::wstring ZelObjectPropertyTask::GetTitle() const
{
    return Translate(L"Task");
}

void ZelObjectPropertyTask::GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const
{
    // An item that is not a task gets no rows, not even the common ones.
    const ZelItemTask* task = AsTask(item);
    if (task == nullptr)
        return;
    ZelObjectProperty::GetItemProperties(properties, item);
    const ZelItemTask::Data& data = task->GetData();
    const auto addText = [&](const char* key, const wchar_t* label, const std::wstring& value, bool isInline) {
        properties.emplace_back(ZelProperty::TextType, Translate(label), key, IsEditable(key, item), value, isInline,
                                false);
    };
    const auto addDate = [&](const char* key, const wchar_t* label, const std::string& value) {
        properties.emplace_back(ZelProperty::DateType, Translate(label), key, IsEditable(key, item), value, true,
                                false);
    };
    // Shows a server date and time as ready-made text, day before month and with a 24-hour clock,
    // so these rows are of text type while those of addDate are of date type.
    const auto addDateTime = [&](const char* key, const wchar_t* label, const std::string& value) {
        addText(key, label, FormatServerDateTime(value, L"%d/%m/%Y %H:%M"), true);
    };
    const auto addList = [&](const char* key, const wchar_t* label, ZelProperty::Choices choices, int value) {
        properties.emplace_back(std::move(choices), ZelProperty::ListType, Translate(label), key,
                                IsEditable(key, item), value, true, false);
    };

    addText("Task.NameText", L"Name extension", data.nameExtension, true);
    // No blank choice is added here, so a generatorId that matches no known generator has no entry
    // in the list.
    ZelProperty::Choices generators;
    for (const ZelGenTaskNameData& generator : ZelGlobalData::GetInstance().GetGeneratorsTaskName())
        ZelProperty::AddPropertyChoice(generators, generator.GetId(), generator.GetName());
    addList("Task.Generator", L"Generator", std::move(generators), data.generatorId);
    addText("Task.Assigner", L"Assigner", task->GetAssignerName(), true);
    addText("Task.Receptor", L"Receptor", task->GetReceptorName(), true);
    // The stored flag is a number: 0 shows as false and any other value as true.
    properties.emplace_back(ZelProperty::BooleanType, Translate(L"Is Obsolete"), "Task.Obsolete",
                            IsEditable("Task.Obsolete", item), data.obsolete != 0, true, false);
    addText("Task.Observations", L"Observations", task->GetObservations(), false);
    addDate("Task.InitialDate", L"Wanted initial date", data.wantedInitialDate);
    addDate("Task.FinalDate", L"Wanted final date", data.wantedFinalDate);
    addDate("Task.RealInitialDate", L"Initial date", data.initialDate);
    addDate("Task.RealFinalDate", L"Final date", data.finalDate);
    addDateTime("Task.AssignationDate", L"Assignation date", data.assignationDate);
    addDateTime("Task.ReceptionDate", L"Reception date", data.receptionDate);
    addDateTime("Task.ConfirmationDate", L"Reception's confirmation date", data.receptionConfirmationDate);
    addDateTime("Task.ResponseDate", L"Acceptation or rejection date", data.acceptanceDate);
    properties.emplace_back(ZelProperty::IntegerType, Translate(L"Realization percent"), "Task.RealizationPercent",
                            IsEditable("Task.RealizationPercent", item), data.realizationPercent, true, false);
    // The choice ids are the stored values themselves, so data.acceptance is passed on unchanged:
    // 1 selects "Accepted", 0 "Rejected" and -1 "Pending". Changing an id here would change the
    // meaning of stored tasks.
    ZelProperty::Choices acceptance;
    ZelProperty::AddPropertyChoice(acceptance, 1, Translate(L"Accepted"));
    ZelProperty::AddPropertyChoice(acceptance, 0, Translate(L"Rejected"));
    ZelProperty::AddPropertyChoice(acceptance, -1, Translate(L"Pending"));
    addList("Task.Acepted", L"Accepted", std::move(acceptance), data.acceptance);
}

bool ZelObjectPropertyTask::IsEditable(const std::string& key, const ZelItem* item) const
{
    // A refusal by the base rule is final; the tests below never turn it into a permission.
    if (!ZelObjectProperty::IsEditable(key, item))
        return false;
    // An item that is not a task keeps the base answer. Past this point the item is known not to
    // be null, which the dereference in the next test needs.
    if (AsTask(item) == nullptr)
        return true;
    if (key == MakeKey(*item, "ItemName"))
        return false;
    // The key is a std::string, so this compares characters, not pointers.
    for (const char* fixedKey : kTaskFixedKeys) {
        if (key == fixedKey)
            return false;
    }
    if (key == "Task.Obsolete")
        return ZelPrivileges::GetInstance().HasPrivilege(kObsoleteTaskPrivilege, 0, 0);
    // Reached by keys such as "Task.RealizationPercent", for which the base permission is enough.
    return true;
}
