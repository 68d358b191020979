/*
 * Turns each edit in the panel into one server command for all held items and brings the editors
 * in line with the answer. Edits arrive through PropertyChanged or are collected by
 * CommitPendingEdits; both go through Commit and then Committed. The held items serve as both the
 * source of the editors and the target of the command, so pending edits must be sent before the
 * items are exchanged. A rebuild deletes every editor, so editor pointers must not be kept across
 * one.
 */
#include "ui/properties/ZelPropertyItemPanel.h"

#include <memory>

#include "session/ZelServerCall.h"
#include "soap/Commands/SCSetProperty.h"
#include "soapH.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/properties/detail/ComponentListeners.h"
#include "ui/properties/sheets/ZelObjectProperty.h"
#include "ui/properties/sheets/ZelObjectPropertyMgr.h"

namespace
{
// The property's value in each form the set-property command may send; its type picks one.
SCSetProperty::Value ItemPanelCommandValue(const ZelProperty& property)
{
    SCSetProperty::Value value;
    value.text = property.GetValueText();
    value.date = property.GetDateValue();
    value.integer = property.GetIntValue();
    value.decimal = property.GetDecimalValue();
    value.flag = property.GetBoolValue();
    return value;
}
} // namespace

ZelPropertyItemPanel::ZelPropertyItemPanel() = default;

ZelPropertyItemPanel::~ZelPropertyItemPanel()
{
    // The editors go before the item references are given up. Pending edits are not sent here; an
    // owner that wants them sent calls CommitPendingEdits first.
    Clear();
    ZelItem::ReleaseAll(items_);
}

void ZelPropertyItemPanel::SetItem(ZelItem* item)
{
    // Must come before HoldItems, because Commit takes the target ids from items_.
    CommitPendingEdits();
    HoldItems(item != nullptr ? std::vector<ZelItem*>{item} : std::vector<ZelItem*>{});
    Rebuild();
}

void ZelPropertyItemPanel::SetItems(const std::vector<ZelItem*>& items)
{
    CommitPendingEdits();
    if (items.empty()) {
        HoldItems({});
        Clear();
        return;
    }
    HoldItems(items);
    Rebuild();
    // Starts at 1 because the editors already show the values of item 0. An item whose kind has no
    // sheet is not compared.
    for (std::size_t i = 1; i < items_.size(); ++i) {
        const ZelObjectProperty* sheet = ZelObjectPropertyMgr::GetInstance().GetObjectProperty(items_[i]->GetKind());
        if (sheet == nullptr)
            continue;
        std::vector<ZelProperty> properties;
        sheet->GetItemProperties(properties, items_[i]);
        for (const ZelProperty& property : properties)
            MarkDifferingValue(property);
    }
}

void ZelPropertyItemPanel::CommitPendingEdits()
{
    std::vector<ZelPropertyComponent*> editors;
    GetEditors(editors);
    // Every pending edit is sent before a reload rebuilds the editors (which would drop the
    // ones listed here): the rebuild waits until the last of them, refused or not.
    bool reload = false;
    for (ZelPropertyComponent* editor : editors) {
        if (!editor->IsModified())
            continue;
        // Commit sends what GetProperty holds, so the shown value has to be written there first.
        editor->ApplyToProperty();
        const bool reloads = editor->GetProperty().IsReloadOnChange();
        if (Commit(*editor)) {
            reload = reload || reloads;
            // Passing false tells the listeners now but puts off the rebuild, which would delete
            // the editors still to be visited.
            Committed(false);
        }
    }
    // SetItems calls this method again. The edits handled above have been accepted or reverted by
    // then, so that pass has nothing left to send for them.
    if (reload)
        SetItems(std::vector<ZelItem*>(items_));
}

void ZelPropertyItemPanel::AddListener(Listener* listener)
{
    zel::properties::detail::AddListenerOnce(itemListeners_, listener);
}

void ZelPropertyItemPanel::RemoveListener(Listener* listener)
{
    zel::properties::detail::RemoveListenerFrom(itemListeners_, listener);
}

void ZelPropertyItemPanel::PropertyChanged(ZelPropertyComponent* editor)
{
    // Accepting, reverting or refreshing the item views may lead back here; without the flag that
    // would start a second command inside the first.
    if (busy_ || editor == nullptr)
        return;
    // Read ahead of Commit so that the editor is not needed afterwards.
    const bool reload = editor->GetProperty().IsReloadOnChange();
    if (Commit(*editor))
        Committed(reload);
}

void ZelPropertyItemPanel::HoldItems(const std::vector<ZelItem*>& items)
{
    // Retaining first keeps an item that is in both lists from losing its last reference in
    // between.
    ZelItem::RetainAll(items);
    ZelItem::ReleaseAll(items_);
    items_ = items;
}

void ZelPropertyItemPanel::Rebuild()
{
    // Cleared up front so that a kind without a sheet leaves an empty panel instead of the
    // previous item's editors.
    Clear();
    if (items_.empty())
        return;
    const ZelObjectProperty* sheet = ZelObjectPropertyMgr::GetInstance().GetObjectProperty(items_.front()->GetKind());
    if (sheet == nullptr)
        return;
    std::vector<ZelProperty> properties;
    sheet->GetItemProperties(properties, items_.front());
    SetProperties(properties);
}

bool ZelPropertyItemPanel::Commit(ZelPropertyComponent& editor)
{
    // False means either that nothing was sent or that the server refused; callers treat both as
    // no change.
    if (items_.empty() || !editor.IsModified())
        return false;
    busy_ = true;
    // The flag goes down on every way out, also when an update of the item views throws.
    struct BusyReset {
        bool& busy;
        ~BusyReset() { busy = false; }
    } busyReset{busy_};
    bool accepted = false;
    {
        const ZelProperty& property = editor.GetProperty();
        SCSetProperty command;
        command.SetIntParam0(items_.front()->GetKind());
        for (const ZelItem* item : items_)
            command.AddIntParam1(item->GetId());
        command.SetPropertyKey(property.GetBaseKey());
        if (property.IsIndexed()) {
            const std::unique_ptr<xsd__anyType> value = property.ToTypedValue();
            command.SetAuxDataValue(property.GetIndex(), value.get());
        } else {
            command.SetValue(property.GetType(), ItemPanelCommandValue(property));
        }
        ZelServerCall call;
        accepted = call.Execute(command, nullptr, true);
        if (accepted) {
            // Accepted before the item views are refreshed, so an exception there cannot leave a
            // value the server already has marked as modified.
            editor.AcceptValue();
            ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
        } else {
            editor.RevertValue();
        }
    }
    return accepted;
}

void ZelPropertyItemPanel::Committed(bool reload)
{
    // Rebuilt before the listeners are called, so they find the new editors in place. This deletes
    // the editor whose change led here.
    if (reload)
        SetItems(std::vector<ZelItem*>(items_));
    zel::properties::detail::CallListenersWhileAlive(*this, itemListeners_,
                                                     [](Listener& listener) { listener.ItemPropertiesCommitted(); });
}
