/*
 * Joins a kind chooser, a tabbed area for filter, properties and preview, and an item list into
 * one palette. Choosing a kind empties the item views, sets the list's kind and hands the sheet to
 * the filter, whose search fills the list; the list's selection then feeds the property panel and
 * the preview. A committed property change marks the filter result as stale, and the search is
 * repeated only on return to the filter tab. Status has to be enabled on the children before this
 * component's own status is loaded, because restoring the kind triggers theirs.
 */
#include "ui/properties/ZelObjectPropertyComponent.h"

#include <algorithm>

#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelImagePreviewComponent.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/properties/ZelPropertyPanel.h"
#include "ui/properties/sheets/ZelObjectProperty.h"
#include "ui/properties/sheets/ZelObjectPropertyMgr.h"
#include "ui/toolkit/VyTranslatedText.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace {

// The kinds offered: documents, then libraries.
constexpr int kOfferedKinds[] = {7, 8};
constexpr int kObjectPropertyTabBarDepth = 30;
// Index of the divider in the layout; it must match the divider's place in the array that resized
// passes on.
constexpr int kObjectPropertyDividerItem = 1;

} // namespace

ZelObjectPropertyComponent::ZelObjectPropertyComponent(ZelCurrentSelection* selection)
    : ZelComponentStatus(this),
      kindLabel_(std::make_unique<juce::Label>("kindLabel", TranslatedText(L"Object:"))),
      kindCombo_(std::make_unique<juce::ComboBox>("kindCombo")),
      tabs_(std::make_unique<ZelTabbedComponent>()),
      itemsList_(std::make_unique<VyItemsList>(0, 0, 0, selection)),
      itemPanel_(std::make_unique<ZelPropertyItemPanel>()),
      preview_(std::make_unique<ZelImagePreviewComponent>("objectPreview"))
{
    setComponentID("ObjectProperty");
    kindLabel_->setJustificationType(juce::Justification::centredLeft);
    kindLabel_->setEditable(false);
    kindCombo_->setEditableText(false);
    kindCombo_->setJustificationType(juce::Justification::centredLeft);
    kindCombo_->setTextWhenNothingSelected({});
    kindCombo_->setTextWhenNoChoicesAvailable(TranslatedText(L"(no choices)"));
    addAndMakeVisible(*kindLabel_);
    addAndMakeVisible(*kindCombo_);
    kindCombo_->addListener(this);

    itemsList_->AddListener(this);
    // The filter keeps a plain pointer to the list, so the list has to exist first.
    filter_ = std::make_unique<ZelObjectFilterComponent>(itemsList_.get());

    tabs_->setTabBarDepth(kObjectPropertyTabBarDepth);
    const juce::Colour tabColour = getLookAndFeel().findColour(ZelLookAndFeel::WidgetBackgroundColourId);
    // The last argument leaves ownership of the page with this component; the tabs must not delete
    // it.
    tabs_->addTab(TranslatedText(L"Filter"), tabColour, filter_.get(), false);
    tabs_->addTab(TranslatedText(L"Properties"), tabColour, itemPanel_.get(), false);
    tabs_->addTab(TranslatedText(L"Preview"), tabColour, preview_.get(), false);
    tabs_->setCurrentTabIndex(kFilterTab, true);
    tabs_->AddListener(this);
    filter_->SetOwner(this);
    filter_->AddListener(this);
    preview_->SetStatusParent(this);
    itemPanel_->AddListener(static_cast<ZelPropertyItemPanel::Listener*>(this));
    addAndMakeVisible(*tabs_);
    addAndMakeVisible(*itemsList_);

    divider_ = std::make_unique<juce::StretchableLayoutResizerBar>(&layout_, kObjectPropertyDividerItem, false);
    addAndMakeVisible(*divider_);
    // Negative sizes are fractions of the total: the tabs and the list each prefer half and may
    // take up to the whole, but not less than 20 pixels. The divider between them is fixed at 8.
    layout_.setItemLayout(0, 20, -1.0, -0.5);
    layout_.setItemLayout(kObjectPropertyDividerItem, 8, 8, 8);
    layout_.setItemLayout(2, 20, -1.0, -0.5);
    setSize(600, 400);

    // In standalone mode or without the privilege the chooser stays empty, so no kind can be
    // selected, not even by RestoreStatus. A kind without a sheet is left out.
    if (!ZelLoginData::GetInstance().IsStandalone() &&
        ZelPrivileges::GetInstance().HasPrivilege(kObjectPropertiesPrivilege, 0, 0)) {
        for (const int kind : kOfferedKinds)
            if (ZelObjectProperty* sheet = ZelObjectPropertyMgr::GetInstance().GetObjectProperty(kind))
                kindCombo_->addItem(juce::String(sheet->GetTitle().c_str()), kind);
    }
}

ZelObjectPropertyComponent::~ZelObjectPropertyComponent()
{
    // Covers this component and the list; the filter saves its own status in its destructor.
    if (statusActive_) {
        ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
        ZelDisplayStatusManager::GetInstance().SaveStatus(*itemsList_);
    }
    kindCombo_->removeListener(this);
    itemsList_->RemoveListener(this);
    tabs_->RemoveListener(this);
    filter_->RemoveListener(this);
    itemPanel_->RemoveListener(static_cast<ZelPropertyItemPanel::Listener*>(this));
}

// A null listener is ignored and a repeated one is not stored twice. If a kind is already chosen,
// the whole list of listeners is told of it again, not just the newcomer, so ObjectTypeChanged
// must tolerate repeats.
void ZelObjectPropertyComponent::AddObjectPropertyListener(ObjectPropertyListener* listener)
{
    if (listener == nullptr)
        return;
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
    if (kindCombo_->getSelectedId() == 0)
        return;
    ZelObjectProperty* sheet = ChosenSheet();
    // The loop runs over a copy, so a listener may add or remove entries during the call. One
    // removed that way is still called in this round.
    for (ObjectPropertyListener* each : std::vector<ObjectPropertyListener*>(listeners_))
        each->ObjectTypeChanged(sheet);
}

void ZelObjectPropertyComponent::RemoveObjectPropertyListener(ObjectPropertyListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Changes the list alone; the chooser and the filter's sheet stay as they are.
void ZelObjectPropertyComponent::SetItemKind(int kind)
{
    itemsList_->SetItemKind(kind);
}

void ZelObjectPropertyComponent::SetStatusActive(bool active)
{
    statusActive_ = active;
    itemsList_->SetPersistStatus(active);
    filter_->SetStatusEnabled(active);
    preview_->SetStatusKept(active);
    // Loading comes last: restoring the kind runs comboBoxChanged, and the filter loads its own
    // status for the new sheet only if it has already been enabled.
    if (active)
        ZelDisplayStatusManager::GetInstance().LoadStatus(*this);
}

std::wstring ZelObjectPropertyComponent::SaveStatus()
{
    juce::XmlElement status("OBJECTPROPERTYCOMP");
    status.setAttribute("itemType", itemsList_->GetItemKind());
    status.setAttribute("splitProp", itemPanel_->GetLabelWidth());
    status.setAttribute("splitFilter", filter_->GetFilterPanel().GetLabelWidth());
    status.setAttribute("dividerPos", GetDividerPosition());
    return status.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()).toWideCharPointer();
}

void ZelObjectPropertyComponent::RestoreStatus(const std::wstring& text)
{
    juce::XmlDocument document(juce::String(text.c_str()));
    const std::unique_ptr<juce::XmlElement> status = document.getDocumentElement();
    if (status == nullptr || document.getLastParseError().isNotEmpty() || !status->hasTagName("OBJECTPROPERTYCOMP"))
        return;
    // The synchronous notification makes comboBoxChanged build the new sheet's editors before the
    // widths below are applied. A missing or zero attribute keeps the present setting.
    if (const int kind = status->getIntAttribute("itemType", 0); kind != 0)
        kindCombo_->setSelectedId(kind, juce::sendNotificationSync);
    if (const double width = status->getDoubleAttribute("splitProp", 0.0); width != 0.0)
        itemPanel_->SetLabelWidth(width, true);
    if (const double width = status->getDoubleAttribute("splitFilter", 0.0); width != 0.0)
        filter_->GetFilterPanel().SetLabelWidth(width, true);
    if (const int position = status->getIntAttribute("dividerPos", 0); position != 0) {
        layout_.setItemPosition(kObjectPropertyDividerItem, position);
        // setItemPosition only changes the layout's figures; resized moves the components to
        // match.
        resized();
    }
}

int ZelObjectPropertyComponent::GetDividerPosition() const
{
    return layout_.getItemCurrentPosition(kObjectPropertyDividerItem);
}

ZelObjectProperty* ZelObjectPropertyComponent::ChosenSheet() const
{
    const int kind = kindCombo_->getSelectedId();
    return kind == 0 ? nullptr : ZelObjectPropertyMgr::GetInstance().GetObjectProperty(kind);
}

void ZelObjectPropertyComponent::comboBoxChanged(juce::ComboBox* combo)
{
    if (combo != kindCombo_.get())
        return;
    // The panel and the preview let go of their items before the list changes kind.
    itemPanel_->SetItem(nullptr);
    preview_->SetItem(nullptr, false);
    // An id the combo does not hold leaves nothing chosen: the selected id is 0 then.
    const int kind = kindCombo_->getSelectedId();
    if (kind == 0)
        return;
    itemsList_->SetItemKind(kind);
    ZelObjectProperty* sheet = ZelObjectPropertyMgr::GetInstance().GetObjectProperty(kind);
    for (ObjectPropertyListener* listener : std::vector<ObjectPropertyListener*>(listeners_))
        listener->ObjectTypeChanged(sheet);
    // Runs last because it clears the list and may restore a filter that searches straight away,
    // which needs the list's new kind.
    filter_->SetObjectProperty(sheet);
}

void ZelObjectPropertyComponent::SelectionChanged(ZelItem* item)
{
    std::vector<ZelItem*> selected;
    itemsList_->GetSelectedItems(selected);
    // The list also reports its selection when the keyboard leaves it or comes back: the same
    // items keep the panel's editors, so the click that gave one of them the keyboard lands in it.
    if (!selected.empty() && selected == itemPanel_->GetItems())
        return;
    // The panel takes the whole selection, while the preview gets the single item passed in. An
    // empty selection also gets this far and clears the panel.
    itemPanel_->SetItems(selected);
    const bool previewShown = tabs_->getCurrentTabIndex() == kPreviewTab;
    preview_->SetItem(item, false);
    // The image is loaded now only if its tab is showing; otherwise TabChanged reloads it when the
    // tab is opened.
    if (previewShown)
        preview_->LoadPending();
}

void ZelObjectPropertyComponent::FilterApplied(ZelObjectProperty*)
{
    // The search has replaced the list's content, so the panel drops its items, and the result is
    // current again.
    itemPanel_->SetItem(nullptr);
    filterStale_ = false;
}

void ZelObjectPropertyComponent::ItemPropertiesCommitted()
{
    itemsList_->RefreshView();
    itemsList_->repaint();
    // The search is not repeated here, so an item that no longer meets the conditions stays listed
    // until the filter tab is opened.
    filterStale_ = true;
}

void ZelObjectPropertyComponent::TabChanged(int newTabIndex)
{
    if (newTabIndex == kPreviewTab) {
        preview_->Reload();
        return;
    }
    if (newTabIndex == kFilterTab && filterStale_) {
        // Cleared even when there are no conditions, in which case the search is not repeated.
        filterStale_ = false;
        if (filter_->HasConditions())
            ReapplyFilter();
    }
}

void ZelObjectPropertyComponent::ReapplyFilter()
{
    ZelItem* selected = itemsList_->GetSelectedItem();
    // The id is kept instead of the pointer, because the search refills the list and the item
    // object may not survive it.
    const int id = selected != nullptr ? selected->GetId() : 0;
    filter_->ApplyFilter();
    if (id == 0 || !itemsList_->SelectItemById(id))
        return;
    // ApplyFilter has emptied the panel through FilterApplied, so the item is set again here. If
    // it no longer matches, the panel stays empty.
    if (ZelItem* item = itemsList_->GetSelectedItem())
        itemPanel_->SetItem(item);
}

void ZelObjectPropertyComponent::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    kindLabel_->setBounds(8, 8, 72, 24);
    kindCombo_->setBounds(64, 8, width - 72, 24);
    // The order must match the layout's item indices 0, 1 and 2. At 600 by 400 the three parts
    // share an area of 584 by 352 starting at y 40, stacked from top to bottom.
    juce::Component* parts[] = {tabs_.get(), divider_.get(), itemsList_.get()};
    layout_.layOutComponents(parts, 3, 8, 40, width - 16, height - 48, true, true);
}
