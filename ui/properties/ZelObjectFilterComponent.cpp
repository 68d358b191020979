/*
 * Turns the filter editors of the current sheet into search conditions, and keeps named sets of
 * their values on the server. SetObjectProperty builds the editors and loads the saved filters;
 * after that a combo choice fills the editors through FilterManager and ApplyFilter runs the
 * search into the item list. The current filter id ties these together: it is 0 while the values
 * belong to no named filter, and SaveStatus then stores them as a hidden one. The editors belong
 * to the panel, while this component and the manager work on plain pointers to them. A sheet must
 * be set before ApplyFilter, LoadFilters or BuildEditors runs.
 */
#include "ui/properties/ZelObjectFilterComponent.h"

#include <fmt/format.h>

#include "common/VyTranslations.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCDeleteFilter.h"
#include "soap/Commands/SCLoadFilter.h"
#include "soap/Commands/SCSaveFilter.h"
#include "soap/Commands/SDDefFilter.h"
#include "soap/Commands/SDFilter.h"
#include "soapH.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/properties/ZelChoiseFilterNameDialog.h"
#include "ui/properties/ZelPropertyComponent.h"
#include "ui/properties/ZelPropertyPanel.h"
#include "ui/properties/sheets/ZelObjectProperty.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace {

// Operator code of an editor that takes no part in the filter: Save and ApplyFilter skip it, and
// ApplyToEditors assigns it where a filter has no line.
constexpr int kUnusedOperator = 19;
constexpr int kInformationIcon = 3;

} // namespace

// ---- FilterManager ----------------------------------------------------------------------------

void ZelObjectFilterComponent::FilterManager::AddFilter(const SDFilter& row)
{
    FilterData filter;
    filter.id = row.GetIntField0();
    filter.name = row.GetStringField1();
    filter.isDefault = row.GetBoolField4();
    filter.hidden = row.GetBoolField5();
    for (int i = 0; i < row.GetLineCount(); ++i) {
        SDDefFilter line;
        // A line that cannot be read is dropped, and the rest of the filter is still kept.
        if (!row.GetLine(i, line))
            continue;
        FilterData::DefFilterData data;
        data.lineId = line.GetIntField0();
        data.operatorCode = line.GetIntField2();
        data.key = line.GetCStringField3();
        data.value = line.GetStringField4();
        data.secondValue = line.GetStringField5();
        filter.lines.push_back(std::move(data));
    }
    // emplace leaves an existing entry untouched, so the old one must go first or a filter saved
    // again would keep its former lines.
    filters_.erase(filter.id);
    filters_.emplace(filter.id, std::move(filter));
}

// Editors without a line are reset as well, so nothing from an earlier filter leaks into the next
// search. If a filter holds only a line for "name", an editor for "size" gets the unused operator
// and empty values, and ApplyFilter then passes over it.
void ZelObjectFilterComponent::FilterManager::ApplyToEditors(std::int32_t id,
                                                             const std::vector<ZelPropertyComponent*>& editors) const
{
    const auto found = filters_.find(id);
    if (found == filters_.end())
        return;
    for (ZelPropertyComponent* editor : editors) {
        const std::string key = editor->GetProperty().GetKey();
        const auto line = std::find_if(found->second.lines.begin(), found->second.lines.end(),
                                       [&](const FilterData::DefFilterData& candidate) { return candidate.key == key; });
        if (line != found->second.lines.end()) {
            editor->SetFilterOperator(line->operatorCode);
            editor->SetValueText(line->value, line->secondValue);
        } else {
            editor->SetFilterOperator(kUnusedOperator);
            editor->SetValueText({}, {});
        }
    }
}

void ZelObjectFilterComponent::FilterManager::FillCombo(juce::ComboBox& combo) const
{
    // Clearing selects nothing, which the combo's listener ignores; a notification here would only
    // arrive after a selection made without one in the same pass and run that filter a second time.
    combo.clear(juce::dontSendNotification);
    // The filter id doubles as the combo's item id, which lets a selection be looked up in the map
    // directly. Id 0 is the combo's value for no selection, so it cannot name a filter.
    for (const auto& [id, filter] : filters_) {
        if (!filter.hidden)
            combo.addItem(juce::String(filter.name.c_str()), id);
    }
}

// The server's answer, not the data sent, goes into the local map, so the entry carries the id the
// server returned. A failed call leaves the map as it was and gives 0, which SaveFilter takes as
// nothing to select.
std::int32_t ZelObjectFilterComponent::FilterManager::Save(bool hidden, const std::wstring& name, int userId, int kind,
                                                           const std::vector<ZelPropertyComponent*>& editors)
{
    SCSaveFilter command;
    SDFilter filter;
    filter.SetStringField1(name);
    filter.SetIntField2(userId);
    filter.SetIntField3(kind);
    // This is the flag LoadFilters reads to pick the default filter, and it is set for named and
    // hidden filters alike.
    filter.SetBoolField4(true);
    filter.SetBoolField5(hidden);
    for (ZelPropertyComponent* editor : editors) {
        const int operatorCode = editor->GetFilterOperator();
        // Unused editors send no line; when the filter is applied later, the missing line turns
        // them back to unused.
        if (operatorCode == kUnusedOperator)
            continue;
        const ZelProperty& property = editor->GetProperty();
        SDDefFilter line;
        line.SetIntField2(operatorCode);
        // The full key is stored because ApplyToEditors compares it with the editor's GetKey;
        // ApplyFilter searches with the base key instead.
        line.SetCStringField3(property.GetKey());
        line.SetStringField4(property.GetValueText());
        line.SetStringField5(property.GetSecondValueText());
        filter.AddLine(line);
    }
    command.AddRecordParam0(filter);

    std::int32_t returnedId = 0;
    ZelServerCall call;
    if (!call.Execute(command, nullptr, false))
        return returnedId;
    for (int i = 0; i < command.GetResultCount0(); ++i) {
        SDFilter row;
        if (!command.GetFilter(i, row))
            continue;
        AddFilter(row);
        returnedId = row.GetIntField0();
    }
    return returnedId;
}

// ---- ZelObjectFilterComponent -----------------------------------------------------------------

ZelObjectFilterComponent::ZelObjectFilterComponent(VyItemsList* itemsList)
    : ZelComponentStatus(this),
      itemsList_(itemsList),
      filterManager_(std::make_unique<FilterManager>()),
      filterPanel_(std::make_unique<ZelPropertyPanel>()),
      applyButton_(std::make_unique<juce::TextButton>(TranslatedText(L"Apply Filter"))),
      saveButton_(std::make_unique<juce::TextButton>(TranslatedText(L"G"))),
      deleteButton_(std::make_unique<juce::TextButton>(TranslatedText(L"D"))),
      filterCombo_(std::make_unique<juce::ComboBox>("filterscombo"))
{
    saveButton_->setTooltip(TranslatedText(L"Save the current values in the database."));
    deleteButton_->setTooltip(TranslatedText(L"Remove the filter that is selected in the combobox."));
    filterCombo_->setTooltip(TranslatedText(L"Filters available to apply."));
    addAndMakeVisible(*filterPanel_);
    addAndMakeVisible(*applyButton_);
    addAndMakeVisible(*saveButton_);
    addAndMakeVisible(*deleteButton_);
    addAndMakeVisible(*filterCombo_);
    applyButton_->addListener(this);
    saveButton_->addListener(this);
    deleteButton_->addListener(this);
    filterCombo_->addListener(this);
    UpdateComponentId();
    // Setting the size runs resized, which uses the panel, the buttons and the combo, so they must
    // exist by now.
    setSize(600, 400);
}

ZelObjectFilterComponent::~ZelObjectFilterComponent()
{
    // Saving comes first, while the editors and the combo are still alive, since SaveStatus may
    // have to store the editors' values as a hidden filter.
    if (statusEnabled_) {
        ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
        ZelDisplayStatusManager::GetInstance().Unregister(this);
    }
    filterCombo_->removeListener(this);
    applyButton_->removeListener(this);
    saveButton_->removeListener(this);
    deleteButton_->removeListener(this);
}

void ZelObjectFilterComponent::SetObjectProperty(ZelObjectProperty* sheet)
{
    // The old sheet's status must be saved before sheet_ changes: a hidden save uses that sheet's
    // title and kind together with the editors built for it.
    if (sheet_ != nullptr && statusEnabled_)
        ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
    if (itemsList_ != nullptr)
        itemsList_->Clear();
    sheet_ = sheet;
    if (sheet_ != nullptr) {
        BuildEditors();
        LoadFilters();
    }
    // The component ID contains the kind, so it is renewed after the switch and before the status
    // of the new sheet is loaded.
    UpdateComponentId();
    // Loading comes last because RestoreStatus needs the new editors, the filled combo and the
    // default filter id.
    if (statusEnabled_)
        ZelDisplayStatusManager::GetInstance().LoadStatus(*this);
}

void ZelObjectFilterComponent::SetStatusEnabled(bool enabled)
{
    statusEnabled_ = enabled;
    if (enabled) {
        ZelDisplayStatusManager::GetInstance().Register(this);
        ZelDisplayStatusManager::GetInstance().LoadStatus(*this);
    } else {
        ZelDisplayStatusManager::GetInstance().Unregister(this);
    }
}

void ZelObjectFilterComponent::AddListener(Listener* listener)
{
    listeners_.add(listener);
}

void ZelObjectFilterComponent::RemoveListener(Listener* listener)
{
    listeners_.remove(listener);
}

// Ownership of the new editors moves to the panel, while editors_ keeps plain pointers in field
// order. The panel and the vector are therefore emptied and refilled together, and a pointer taken
// from editors_ must not be kept across a sheet change.
void ZelObjectFilterComponent::BuildEditors()
{
    filterPanel_->Clear();
    editors_.clear();
    std::vector<std::unique_ptr<ZelPropertyComponent>> made;
    for (const ZelProperty& field : sheet_->GetFilterFields()) {
        std::unique_ptr<ZelPropertyComponent> editor = field.CreateEditor(true);
        // A field that yields no editor is left out of both the panel and the search.
        if (editor == nullptr)
            continue;
        editors_.push_back(editor.get());
        made.push_back(std::move(editor));
    }
    filterPanel_->AddSection(std::move(made));
}

// An empty condition list is still searched, so applying with unused operators throughout is a
// valid request. HasConditions reports whether the latest run had a condition. Without an item
// list the search is skipped, but the listeners are told all the same.
void ZelObjectFilterComponent::ApplyFilter()
{
    hasConditions_ = false;
    std::vector<ZelFilterCondition> conditions;
    for (ZelPropertyComponent* editor : editors_) {
        const int operatorCode = editor->GetFilterOperator();
        if (operatorCode == kUnusedOperator)
            continue;
        const ZelProperty& property = editor->GetProperty();
        ZelFilterCondition condition;
        condition.propertyIndex = property.GetIndex();
        condition.operatorCode = operatorCode;
        condition.key = property.GetBaseKey();
        condition.value = property.GetValueText();
        condition.secondValue = property.GetSecondValueText();
        condition.indexed = property.IsIndexed() ? 1 : 0;
        condition.valueType = property.GetType();
        conditions.push_back(std::move(condition));
        hasConditions_ = true;
    }
    if (itemsList_ != nullptr) {
        sheet_->Search(conditions, *itemsList_);
        itemsList_->RefreshView();
    }
    // The lambda captures a copy, so the listeners get the same sheet even if one of them switches
    // this component to another.
    ZelObjectProperty* sheet = sheet_;
    listeners_.call([sheet](Listener& listener) { listener.FilterApplied(sheet); });
}

// The map and the default id are reset before the call, and the combo is refilled after it whether
// or not it succeeded. A failed load therefore shows an empty combo instead of the previous kind's
// filters.
void ZelObjectFilterComponent::LoadFilters()
{
    defaultFilterId_ = 0;
    filterManager_->GetFilters().clear();
    SCLoadFilter command;
    command.SetIntParam0(ZelLoginData::GetInstance().GetUserId());
    command.SetIntParam1(sheet_->GetKind());
    command.SetBoolParam2(false);
    ZelServerCall call;
    if (call.Execute(command, nullptr, false)) {
        for (int i = 0; i < command.GetResultCount0(); ++i) {
            SDFilter row;
            if (!command.GetFilter(i, row))
                continue;
            filterManager_->AddFilter(row);
            // The last flagged row wins: if rows 4 and 9 arrive in that order with the flag set,
            // the default is 9.
            if (row.GetBoolField4())
                defaultFilterId_ = row.GetIntField0();
        }
    }
    filterManager_->FillCombo(*filterCombo_);
}

// A hidden save takes the sheet's title as its name and opens no dialog. A named save asks for
// one, and a dialog that is not confirmed leaves the name empty, which ends the save.
void ZelObjectFilterComponent::SaveFilter(bool hidden)
{
    if (sheet_ == nullptr)
        return;
    std::wstring name;
    if (hidden) {
        name = sheet_->GetTitle();
    } else {
        ZelChoiseFilterNameDialog dialog(filterCombo_->getText().toWideCharPointer());
        if (RunModalDialog(dialog, Translate(L"Enter filter name"), false) == 1)
            name = dialog.GetName();
    }
    if (name.empty())
        return;
    const std::int32_t id = filterManager_->Save(hidden, name, ZelLoginData::GetInstance().GetUserId(),
                                                 sheet_->GetKind(), editors_);
    if (!hidden && id != 0) {
        filterManager_->FillCombo(*filterCombo_);
        // Refilling has cleared the selection, so even the id chosen before counts as a change.
        // The notification reaches comboBoxChanged, which makes the saved filter current and runs
        // it.
        filterCombo_->setSelectedId(id, juce::sendNotificationAsync);
    }
}

void ZelObjectFilterComponent::DeleteFilter()
{
    const int selected = filterCombo_->getSelectedId();
    if (selected == 0) {
        ShowMessageBox(kInformationIcon, TranslatedText(L"Zel"),
                       TranslatedText(L"You should at least have a selected filter to remove."));
        return;
    }
    if (AskYesNo(kInformationIcon, TranslatedText(L"Zel"),
                 TranslatedText(L"Are you sure you want to delete the selected filter.")) != 1)
        return;
    auto& filters = filterManager_->GetFilters();
    if (filters.contains(selected)) {
        SCDeleteFilter command;
        command.SetIntParam0(selected);
        ZelServerCall call;
        // The local entry goes only after the server call succeeds; otherwise the refill below
        // lists the filter again.
        if (call.Execute(command, nullptr, false))
            filters.erase(selected);
    }
    filterManager_->FillCombo(*filterCombo_);
}

// A sheet of kind 7 gives "ObjectFilterComponent(7)", and no sheet gives the bare name, so the ID
// tells the kinds apart.
void ZelObjectFilterComponent::UpdateComponentId()
{
    setComponentID(sheet_ != nullptr ? juce::String(fmt::format("ObjectFilterComponent({:d})", sheet_->GetKind()))
                                     : juce::String("ObjectFilterComponent"));
}

void ZelObjectFilterComponent::buttonClicked(juce::Button* button)
{
    if (sheet_ == nullptr)
        return;
    if (button == applyButton_.get()) {
        // Values applied by hand belong to no named filter. The selection is dropped silently, and
        // the zero id makes the next SaveStatus store the values as the hidden filter.
        filterCombo_->setSelectedId(0, juce::dontSendNotification);
        currentFilterId_ = 0;
        ApplyFilter();
    } else if (button == saveButton_.get()) {
        SaveFilter(false);
    } else if (button == deleteButton_.get()) {
        DeleteFilter();
    }
}

void ZelObjectFilterComponent::comboBoxChanged(juce::ComboBox* combo)
{
    // Id 0 means the combo was cleared, and there is no filter to run then.
    if (combo != filterCombo_.get() || combo->getSelectedId() == 0 || sheet_ == nullptr)
        return;
    currentFilterId_ = combo->getSelectedId();
    filterManager_->ApplyToEditors(currentFilterId_, editors_);
    ApplyFilter();
}

std::wstring ZelObjectFilterComponent::GetStatusKey() const
{
    return BuildStatusKey(*this, owner_);
}

// This does more than build text: with no named filter current it first sends the hidden filter to
// the server, and it waits for the answer. The attribute is then 0, which sends RestoreStatus to
// the default filter.
std::wstring ZelObjectFilterComponent::SaveStatus()
{
    if (currentFilterId_ == 0)
        SaveFilter(true);
    juce::XmlElement status("OBJECTFILTERCOMPONENT");
    status.setAttribute("currentFilter", currentFilterId_);
    return status.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()).toWideCharPointer();
}

void ZelObjectFilterComponent::RestoreStatus(const std::wstring& text)
{
    juce::XmlDocument document(juce::String(text.c_str()));
    const std::unique_ptr<juce::XmlElement> status = document.getDocumentElement();
    // Text that does not parse or has another root tag leaves the editors and the current id as
    // they are.
    if (status == nullptr || document.getLastParseError().isNotEmpty() || !status->hasTagName("OBJECTFILTERCOMPONENT"))
        return;
    const int id = status->getIntAttribute("currentFilter", 0);
    if (id != 0) {
        currentFilterId_ = id;
        filterCombo_->setSelectedId(id, juce::dontSendNotification);
        // Selecting an id the combo does not list reads back as 0, so this check catches a filter
        // that has been deleted or is hidden.
        if (filterCombo_->getSelectedId() == id) {
            filterManager_->ApplyToEditors(id, editors_);
            if (sheet_ != nullptr)
                ApplyFilter();
            return;
        }
    }
    // The default filter only fills the editors and no search is run. The current id stays 0, so
    // the values are again saved as hidden.
    currentFilterId_ = 0;
    if (defaultFilterId_ != 0)
        filterManager_->ApplyToEditors(defaultFilterId_, editors_);
}

// At 600 by 400 the panel takes 584 by 352 and the lower row starts at y 368. The apply button
// ends at 128, the save button starts at 534 and the delete button at 567, which leaves the combo
// 390 pixels from x 136.
void ZelObjectFilterComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    filterPanel_->setBounds(8, 8, w - 16, h - 48);
    const int y = h - 32;
    applyButton_->setBounds(8, y, 120, 24);
    deleteButton_->setBounds(w - 33, y, 25, 24);
    saveButton_->setBounds(w - 33 - 33, y, 25, 24);
    const int comboX = applyButton_->getRight() + 8;
    filterCombo_->setBounds(comboX, y, saveButton_->getX() - 8 - comboX, 24);
}
