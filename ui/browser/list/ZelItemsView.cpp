/*
 * Runs a query and spreads the items found over tabs, one list per combination of kind,
 * function-object type and CE id. RunQuery empties the tabs and hands this view to the executer;
 * ItemFound then puts each row into its tab, making the tab on first use. Lists made during a run
 * stay in an adding batch until EndAddingRows. Selections and double-clicks in the lists are
 * passed on to the view's own listeners. With status persistence on, the layouts and the active
 * tab are saved before a new query clears the tabs and loaded once the new tabs exist.
 */
#include "ui/browser/list/ZelItemsView.h"

#include <memory>

#include "common/VyTextUtils.h"
#include "session/ZelGlobalData.h"
#include "session/ZelLoginData.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelQueryExecuter.h"
#include "ui/browser/list/ItemsListObjFuncType.h"
#include "ui/browser/list/VyItemsList.h"

namespace {

// SaveStatus writes these names and RestoreStatus looks for them, so changing one makes statuses
// stored earlier unreadable.
const char* const kItemsViewStatusTag = "ITEMSVIEW";
const char* const kItemsViewActiveKind = "ActiveItemType";
const char* const kItemsViewActiveType = "ActiveObjFuncType";

// True when the list shows items of the kind and, for kind 4, of the function-object type.
bool ItemsViewListShows(const VyItemsList& list, int kind, int objFuncType)
{
    // The CE id is not compared, so lists that differ only in it all match.
    return list.GetItemKind() == kind && (kind != 4 || list.GetObjFuncType() == objFuncType);
}

} // namespace

// A null selection is replaced by the shared instance, so RunQuery can use currentSelection_
// without a check.
ZelItemsView::ZelItemsView(ZelCurrentSelection* currentSelection)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop),
      ZelComponentStatus(this),
      currentSelection_(currentSelection != nullptr ? currentSelection : &ZelCurrentSelection::GetInstance())
{
    setComponentID("ItemsView");
}

ZelItemsView::~ZelItemsView()
{
    // SaveStatus reads the current list, so it has to run while the tabs still exist.
    if (persistStatus_) {
        ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
        ZelDisplayStatusManager::GetInstance().Unregister(this);
    }
    // Not left to the base class, whose destructor runs after listeners_ and the other members are
    // gone, while the lists still point back to this view.
    ClearTabs();
}

// Running a query

std::wstring ZelItemsView::RunQuery(const std::wstring& parameterValues, int queryId, int firstRow, bool flag,
                                    int* total, const std::vector<ZelItem*>* items)
{
    // Has to precede ClearTabs, which deletes the lists whose layout is saved here.
    if (persistStatus_ && currentQueryId_ != 0)
        SaveAllStatus();
    setComponentID("ZelItemsView" + juce::String(FormatNumberForLocale(queryId, "C").c_str()));
    currentQueryId_ = queryId;
    // The lists publish their selection, so removing them empties the current selection; the
    // query still gets the items selected before (a query about the item selected in its results).
    std::vector<ZelItem*> selectedBefore;
    // Retaining keeps these items alive after the lists that held them are deleted. Items passed
    // by the caller are not retained here, so the caller must keep them alive during the run.
    if (items == nullptr) {
        selectedBefore = currentSelection_->GetSelection();
        ZelItem::RetainAll(selectedBefore);
        items = &selectedBefore;
    }
    ClearTabs();

    const bool wasVisible = isVisible();
    setVisible(false);

    const int userId = ZelLoginData::GetInstance().GetUserId();
    auto executer = std::make_unique<ZelQueryExecuter>(userId);
    executer->SetParameterValuesText(parameterValues);
    // Every list the run makes takes its rows in one batch: its view catches up once at the end.
    int found = 0;
    // Set only after ClearTabs: from here on GetOrCreateTab opens a batch on every list it makes,
    // and EndAddingRows closes one on every list present.
    addingRows_ = true;
    try {
        found = executer->Execute(queryId, this, firstRow, flag, items);
    } catch (...) {
        // Without this the lists made so far would stay in their batch, and the flag would open
        // batches on later tabs too.
        EndAddingRows();
        throw;
    }
    EndAddingRows();
    std::wstring result = executer->GetParameterValuesText();
    if (total != nullptr)
        *total = found;

    // A query without rows still gets an empty tab of its kind, provided the kind has a title.
    // Coming after EndAddingRows, this tab opens no batch that nothing would close.
    if (getNumTabs() == 0)
        AddTabForKind(executer->GetObjectKind(), 0, 0);
    // Works only once the tabs exist, as the number is stored in the lists and not in the view. If
    // user 12 is logged in, query 1 gives the lists 12; another query gives them the user the
    // executer reports.
    SetTaskUser(queryId == 1 ? userId : executer->GetSelectedUserId());
    // SetTaskUser merely stores the number, so the visible list is refreshed after it.
    if (VyItemsList* shown = GetCurrentList())
        shown->RefreshView();
    if (persistStatus_)
        LoadAllStatus();

    // Puts back the earlier state, so a view that was hidden before the query stays hidden.
    setVisible(wasVisible);
    // The executer was given a pointer to these items, so it goes before they are released.
    executer.reset();
    ZelItem::ReleaseAll(selectedBefore);
    return result;
}

// True means that the item has a tab, not that it was new: AddItem's answer for an id already
// listed is ignored.
bool ZelItemsView::ItemFound(ZelItem* item)
{
    if (item == nullptr)
        return false;
    const int kind = item->GetKind();
    const int objFuncType = ItemsListObjFuncType(*item);
    std::wstring title = item->GetKindName();
    // The title matters only for the item that creates the tab; later items find the tab by kind,
    // type and CE id.
    if (title.empty())
        title = TitleForKind(kind, objFuncType);
    VyItemsList* list = GetOrCreateTab(kind, objFuncType, juce::String(title.c_str()), item->GetCEId());
    if (list == nullptr)
        return false;
    list->AddItem(item);
    return true;
}

// Selection and content

ZelItem* ZelItemsView::GetSelectedItem() const
{
    VyItemsList* shown = GetCurrentList();
    return shown != nullptr ? shown->GetSelectedItem() : nullptr;
}

// Needs an exact match of kind, type and CE id, and does not switch tabs. The item joins the
// list's existing selection; an itemId of 0 deselects instead.
void ZelItemsView::SelectItem(int kind, int objFuncType, int ceId, int itemId, bool focus)
{
    VyItemsList* list = FindTab(kind, objFuncType, ceId);
    if (list == nullptr)
        return;
    if (focus)
        list->grabKeyboardFocus();
    list->SelectItemById(itemId);
}

void ZelItemsView::DeselectCurrentTab()
{
    if (VyItemsList* shown = GetCurrentList())
        shown->SelectItemById(0);
}

// Returns the first matching list's own vector, not a copy: it changes with the list and is gone
// once the tabs are cleared. The emptyItems_ member gives the no-match case something to refer to.
const std::vector<ZelItem*>& ZelItemsView::GetItemsOfKind(int kind, int objFuncType) const
{
    for (int i = 0; i < getNumTabs(); ++i)
        if (const VyItemsList* list = GetList(i); list != nullptr && ItemsViewListShows(*list, kind, objFuncType))
            return list->GetItems();
    return emptyItems_;
}

bool ZelItemsView::ContainsAny(const std::vector<ZelItem*>& items) const
{
    for (int i = 0; i < getNumTabs(); ++i)
        if (const VyItemsList* list = GetList(i); list != nullptr && list->ContainsAny(items))
            return true;
    return false;
}

// Registers just the view. Lists are registered as their tabs are made, so switch this on before
// running a query.
void ZelItemsView::SetPersistStatus(bool on)
{
    persistStatus_ = on;
    if (on)
        ZelDisplayStatusManager::GetInstance().Register(this);
    else
        ZelDisplayStatusManager::GetInstance().Unregister(this);
}

void ZelItemsView::SetTaskUser(int userId)
{
    for (int i = 0; i < getNumTabs(); ++i)
        if (VyItemsList* list = GetList(i))
            list->SetTaskUser(userId);
}

void ZelItemsView::AddListener(ZelItemsViewListener* listener)
{
    if (listener != nullptr)
        listeners_.add(listener);
}

void ZelItemsView::RemoveListener(ZelItemsViewListener* listener)
{
    listeners_.remove(listener);
}

// Tabs

VyItemsList* ZelItemsView::GetList(int index) const
{
    // An index outside the tabs, such as the -1 of a view without a current tab, gives null, which
    // callers must check for.
    return dynamic_cast<VyItemsList*>(getTabContentComponent(index));
}

VyItemsList* ZelItemsView::GetCurrentList() const
{
    return GetList(getCurrentTabIndex());
}

juce::Colour ZelItemsView::TabColour() const
{
    return findColour(juce::TableHeaderComponent::backgroundColourId, false);
}

VyItemsList* ZelItemsView::GetOrCreateTab(int kind, int objFuncType, const juce::String& title, int ceId)
{
    if (VyItemsList* existing = FindTab(kind, objFuncType, ceId))
        return existing;
    // The tab bar takes a content without a tab for an empty title, and tab indices and contents
    // no longer match.
    if (title.isEmpty())
        return nullptr;
    // The true passed to addTab makes the tabbed component own the list and delete it when the tab
    // is removed.
    auto* list = new VyItemsList(kind, objFuncType, ceId, currentSelection_);
    // Adding the first tab makes it current and calls currentTabChanged; the flag stops that from
    // saving a half-built view before LoadAllStatus has read the stored status.
    addingTab_ = true;
    addTab(title, TabColour(), list, true, -1);
    addingTab_ = false;
    if (addingRows_)
        list->BeginAddingItems();
    list->AddListener(this);
    list->SetItemsView(this);
    if (persistStatus_)
        ZelDisplayStatusManager::GetInstance().Register(list);
    std::vector<ZelFixedColumnSort::SortKey> keys;
    if (fixedSorts_.FindSortKeys(kind, keys))
        list->SetFixedSortKeys(keys);
    return list;
}

VyItemsList* ZelItemsView::FindTab(int kind, int objFuncType, int ceId) const
{
    for (int i = 0; i < getNumTabs(); ++i) {
        VyItemsList* list = GetList(i);
        if (list != nullptr && list->GetItemKind() == kind && list->GetObjFuncType() == objFuncType
            && list->GetCEId() == ceId)
            return list;
    }
    return nullptr;
}

// The saved status holds no CE id, so among tabs differing only in it the first is found. The
// index is left untouched when nothing matches.
bool ZelItemsView::FindTabIndex(int kind, int objFuncType, int& index) const
{
    for (int i = 0; i < getNumTabs(); ++i) {
        const VyItemsList* list = GetList(i);
        if (list != nullptr && list->GetItemKind() == kind && list->GetObjFuncType() == objFuncType) {
            index = i;
            return true;
        }
    }
    return false;
}

void ZelItemsView::AddTabForKind(int kind, int objFuncType, int ceId)
{
    const std::wstring title = TitleForKind(kind, objFuncType);
    if (title.empty())
        return;
    GetOrCreateTab(kind, objFuncType, juce::String(title.c_str()), ceId);
}

std::wstring ZelItemsView::TitleForKind(int kind, int objFuncType)
{
    if (kind == 4)
        return ZelGlobalData::GetInstance().GetObjFuncTypeName(objFuncType);
    return ZelItem::GetKindNameForKind(kind);
}

// Relies on every list present having been made during the run, so that each has exactly one batch
// to close. Clearing the flag first makes a repeated call do nothing.
void ZelItemsView::EndAddingRows()
{
    if (!addingRows_)
        return;
    addingRows_ = false;
    for (int i = 0; i < getNumTabs(); ++i)
        if (VyItemsList* list = GetList(i))
            list->EndAddingItems();
}

void ZelItemsView::ClearTabs()
{
    // Listeners hear of the null selection while the lists still exist, so they can let go of an
    // item before its list is deleted.
    listeners_.call([](ZelItemsViewListener& listener) { listener.ItemSelected(nullptr); });
    // Must come before clearTabs deletes the lists, or the manager would keep pointers to dead
    // components.
    if (persistStatus_)
        for (int i = 0; i < getNumTabs(); ++i)
            if (VyItemsList* list = GetList(i))
                ZelDisplayStatusManager::GetInstance().Unregister(list);
    clearTabs();
}

void ZelItemsView::SaveAllStatus()
{
    ZelDisplayStatusManager& manager = ZelDisplayStatusManager::GetInstance();
    for (int i = 0; i < getNumTabs(); ++i)
        if (VyItemsList* list = GetList(i))
            manager.SaveStatus(*list);
    manager.SaveStatus(*this);
}

void ZelItemsView::LoadAllStatus()
{
    ZelDisplayStatusManager& manager = ZelDisplayStatusManager::GetInstance();
    for (int i = 0; i < getNumTabs(); ++i)
        if (VyItemsList* list = GetList(i))
            manager.LoadStatus(*list);
    manager.LoadStatus(*this);
}

void ZelItemsView::currentTabChanged(int newCurrentTabIndex, const juce::String&)
{
    // The index is -1 when the tabs have been cleared; saving then would replace the stored active
    // tab with none.
    if (addingTab_ || newCurrentTabIndex == -1)
        return;
    ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
}

void ZelItemsView::lookAndFeelChanged()
{
    // A tab keeps the colour it was added with, so a new look and feel has to be applied to each
    // one.
    const juce::Colour colour = TabColour();
    for (int i = 0; i < getNumTabs(); ++i)
        setTabBackgroundColour(i, colour);
    juce::TabbedComponent::lookAndFeelChanged();
}

// Events of the lists

void ZelItemsView::SelectionChanged(ZelItem* item)
{
    listeners_.call([item](ZelItemsViewListener& listener) { listener.ItemSelected(item); });
}

void ZelItemsView::ItemDoubleClicked(ZelItem* item)
{
    listeners_.call([item](ZelItemsViewListener& listener) { listener.ItemDoubleClicked(item); });
}

// Status

std::wstring ZelItemsView::SaveStatus()
{
    juce::XmlElement status(kItemsViewStatusTag);
    if (const VyItemsList* shown = GetCurrentList()) {
        status.setAttribute(kItemsViewActiveKind, shown->GetItemKind());
        status.setAttribute(kItemsViewActiveType, shown->GetObjFuncType());
    }
    // A current list of kind 4 and type 2 gives one ITEMSVIEW element with ActiveItemType 4 and
    // ActiveObjFuncType 2; without tabs the element has no attributes.
    return status.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()).toWideCharPointer();
}

void ZelItemsView::RestoreStatus(const std::wstring& text)
{
    const std::unique_ptr<juce::XmlElement> status = juce::parseXML(juce::String(text.c_str()));
    // Text that is not XML or has another root tag leaves the current tab as it is, as does a kind
    // and type without a tab below.
    if (status == nullptr || !status->hasTagName(kItemsViewStatusTag))
        return;
    int index = 0;
    if (FindTabIndex(status->getIntAttribute(kItemsViewActiveKind, 0), status->getIntAttribute(kItemsViewActiveType, 0),
                     index))
        setCurrentTabIndex(index, true);
}

// Server updates

void ZelItemsView::ItemsChanged(const std::vector<ZelItem*>& items)
{
    if (ContainsAny(items))
        RefreshAllLists();
}

// Items new on the server are not listed here; tabs gain items through ItemFound.
void ZelItemsView::ItemsAdded(const std::vector<ZelItem*>&) {}

void ZelItemsView::ItemsRemoved(const std::vector<ZelItem*>& items)
{
    if (!ContainsAny(items))
        return;
    for (int i = 0; i < getNumTabs(); ++i) {
        VyItemsList* list = GetList(i);
        if (list == nullptr)
            continue;
        std::vector<int> ids;
        // RemoveItemsById goes by number alone, so the kind is checked first: removing item 15 of
        // kind 2 must not take item 15 out of a list of kind 3.
        for (ZelItem* item : items)
            if (item != nullptr && ItemsViewListShows(*list, item->GetKind(), ItemsListObjFuncType(*item)))
                ids.push_back(item->GetId());
        list->RemoveItemsById(ids);
    }
    // Lists that lost nothing are refreshed as well.
    RefreshAllLists();
}

void ZelItemsView::RefreshAllLists()
{
    for (int i = 0; i < getNumTabs(); ++i)
        if (VyItemsList* list = GetList(i))
            list->RefreshView();
}
