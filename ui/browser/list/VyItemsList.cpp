/*
 * Holds a list of retained items and shows it either in a table or in a thumbnail panel; only one
 * of the two views exists at a time. Items arrive through ItemFound or AddItem and are handed to
 * the view together when a batch ends, with itemsInView_ marking how far the view has been told.
 * Rows, selection and drop positions are indexes into items_, so code that sorts or removes items
 * must also carry the table's selection over. Cell contents, menus, drags and drops are delegated
 * to the display found for the item kind.
 */
#include "ui/browser/list/VyItemsList.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "session/ZelLoginData.h"
#include "ui/browser/VyImagePreviewComponent.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelQueryExecuter.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/list/ItemsListObjFuncType.h"
#include "ui/browser/thumbnails/ZelThumbnailDownload.h"
#include "ui/browser/thumbnails/ZelThumbnailViewComp.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace {

constexpr int kItemsListRowHeight = 20;
constexpr int kItemsListDefaultColumnWidth = 60;
constexpr int kItemsListMinimumColumnWidth = 30;
// Caps automatic fitting only; a width that the kind gives itself may be larger.
constexpr int kItemsListMaximumFittedWidth = 320;
// How often timerCallback checks whether the mouse has left the list while a preview is open.
constexpr int kItemsListPreviewPeriodMs = 200;
// How many rows fitting the columns measures at most: the first ones, then rows spread evenly.
constexpr std::ptrdiff_t kItemsListFittedFirstRows = 100;
constexpr std::ptrdiff_t kItemsListFittedSpreadRows = 100;
const char* const kItemsListLayoutTag = "ITEMLISTLAYOUT";

// Keeps items alive while a display works with them: its menu or its questions run modal loops,
// in which a refresh may drop the list's and the selection's references. Null entries are skipped.
class RetainedItems
{
public:
    // Nulls are erased from the stored copy before retaining, so the destructor releases exactly
    // the items retained here.
    explicit RetainedItems(std::vector<ZelItem*> items) : items_(std::move(items))
    {
        std::erase(items_, nullptr);
        ZelItem::RetainAll(items_);
    }
    ~RetainedItems() { ZelItem::ReleaseAll(items_); }
    // A copy would release the same references a second time.
    RetainedItems(const RetainedItems&) = delete;
    RetainedItems& operator=(const RetainedItems&) = delete;

private:
    std::vector<ZelItem*> items_;
};

} // namespace

VyItemsList::VyItemsList(int itemKind, int objFuncType, int ceId, ZelCurrentSelection* currentSelection)
    : ZelComponentStatus(this),
      itemKind_(itemKind),
      objFuncType_(objFuncType),
      ceId_(ceId),
      currentSelection_(currentSelection)
{
    // Shared by all lists and atomic, so the instance numbers start at 1 and stay distinct even if
    // lists are made on different threads.
    static std::atomic<int> listsMade{0};
    instanceNumber_ = ++listsMade;
    UpdateComponentId();
    CreateTable();
}

VyItemsList::~VyItemsList()
{
    // The order matters. Listeners go before Clear, whose deselecting would otherwise call them,
    // and the views go last because Clear and RemoveDropMarker still work on them.
    cancelPendingUpdate();
    listeners_.clear();
    ClosePreview();
    Clear();
    RemoveDropMarker();
    table_.reset();
    panel_.reset();
}

// Configuration

void VyItemsList::SetItemKind(int kind)
{
    // Saved while the old kind and its columns are still in place, because the steps below replace
    // both. An empty list saves nothing.
    if (persistStatus_ && !items_.empty())
        ZelDisplayStatusManager::GetInstance().SaveStatus(*this);
    Clear();
    itemKind_ = kind;
    UpdateComponentId();
    // Same mode, but the view is rebuilt, since the table's columns depend on the kind.
    SetDisplayMode(displayMode_);
}

void VyItemsList::SetDisplayMode(int mode)
{
    // Both views are torn down even if the mode stays the same. The drop marker goes first because
    // it is a child of the table, and drops stay refused until SetDropMarker allows them again.
    acceptDrops_ = false;
    RemoveDropMarker();
    table_.reset();
    panel_.reset();
    displayMode_ = mode;
    if (mode == 0) {
        CreateTable();
        return;
    }
    CreateThumbnails();
    // Going back to the table does not switch this on again.
    previewOnClick_ = false;
}

void VyItemsList::SetFixedSortKeys(const std::vector<SortKey>& keys)
{
    // While this is not empty, SortItems uses these keys and ignores the column clicked in the
    // header.
    fixedSortKeys_ = keys;
    Resort();
}

juce::Component* VyItemsList::GetView() const
{
    if (table_ != nullptr)
        return table_.get();
    return panel_.get();
}

void VyItemsList::UpdateComponentId()
{
    // Kind 13, type 0 and CE 5 give "ZelItemsList(13)(0)(5)".
    setComponentID("ZelItemsList(" + juce::String(itemKind_) + ")(" + juce::String(objFuncType_) + ")("
                   + juce::String(ceId_) + ")");
}

void VyItemsList::CreateTable()
{
    table_ = std::make_unique<juce::TableListBox>("table name", this);
    addAndMakeVisible(*table_);
    juce::TableHeaderComponent& header = table_->getHeader();
    // Holds entries only for columns whose kind gives no width. FitColumns compares them with the
    // actual widths to find the columns it may still widen.
    fittedWidths_.clear();
    table_->setMultipleSelectionEnabled(true);
    table_->setRowHeight(kItemsListRowHeight);
    table_->setHeaderHeight(kItemsListRowHeight);
    if (const ZelItemDisplay* display = GetItemDisplay(itemKind_)) {
        const int count = display->GetColumnCount(ceId_);
        for (int i = 0; i < count; ++i) {
            // Column ids are the display's column index plus 1, because JUCE does not allow an id
            // of 0. Code that receives a columnId subtracts 1 before asking the display.
            header.addColumn(display->GetColumnTitle(i, ceId_), i + 1, kItemsListDefaultColumnWidth,
                             kItemsListMinimumColumnWidth, -1, juce::TableHeaderComponent::defaultFlags, -1);
            const int width = display->GetColumnWidth(i, ceId_);
            if (width != 0) {
                header.setColumnWidth(i + 1, width);
                continue;
            }
            // No width from the kind: wide enough for the title, then for the rows as they come.
            const int fitted = std::clamp(getColumnAutoSizeWidth(i + 1), kItemsListDefaultColumnWidth,
                                          kItemsListMaximumFittedWidth);
            header.setColumnWidth(i + 1, fitted);
            fittedWidths_[i + 1] = fitted;
        }
    }
    // The list may already hold items when the table is rebuilt, for example on the way back from
    // thumbnails. They are fitted here, and marking them as in view keeps ShowAddedItems from
    // handling them again.
    FitColumns(items_.begin(), items_.end());
    itemsInView_ = items_.size();
    header.setColour(juce::TableHeaderComponent::outlineColourId,
                     findColour(juce::TabbedButtonBar::tabOutlineColourId, false));
    // A new view has no size of its own until it is given the list's bounds.
    resized();
}

void VyItemsList::CreateThumbnails()
{
    panel_ = std::make_unique<ZelThumbnailsPanel>();
    addAndMakeVisible(*panel_);
    for (ZelItem* item : items_)
        panel_->AddThumbnail(item);
    itemsInView_ = items_.size();
    // Attached after the filling, so nothing the panel reports while it is being filled reaches
    // this list.
    panel_->AddListener(this);
    resized();
}

void VyItemsList::UpdateViewContent()
{
    // Comes first so that new thumbnails exist before the panel is laid out and fitted columns
    // take the new rows into account.
    ShowAddedItems();
    if (table_ != nullptr)
        table_->updateContent();
    if (panel_ != nullptr)
        panel_->resized();
}

// Content

bool VyItemsList::AddItem(ZelItem* item)
{
    // The id goes into ids_ before the item is retained, so a null or an id already listed is
    // refused without taking a reference. Each entry of items_ thus stands for one reference,
    // which Clear or RemoveItemsById gives back.
    if (item == nullptr || !ids_.insert(item->GetId()).second)
        return false;
    item->Retain();
    items_.push_back(item);
    // The item is appended wherever it belongs by the sort keys, so the order last confirmed by
    // SortItems no longer counts.
    inOrder_.reset();
    if (addingBatches_ == 0)
        ShowAddedItems();
    return true;
}

void VyItemsList::BeginAddingItems()
{
    // Batches may nest: the view is updated when the outermost one ends. Each call needs its
    // EndAddingItems, also on failure, or later items are held back.
    ++addingBatches_;
}

void VyItemsList::EndAddingItems()
{
    // A call without an open batch is ignored, so the counter cannot fall below 0.
    if (addingBatches_ > 0 && --addingBatches_ == 0)
        ShowAddedItems();
}

void VyItemsList::ShowAddedItems()
{
    // With 5 items in view and 8 held, the items at 5, 6 and 7 are handed over; with equal counts
    // there is nothing to do.
    if (itemsInView_ >= items_.size())
        return;
    const auto firstAdded = items_.begin() + static_cast<std::ptrdiff_t>(itemsInView_);
    // Updated before the view is called, so a nested call made during the update returns at once
    // instead of adding the same thumbnails twice.
    itemsInView_ = items_.size();
    if (panel_ != nullptr)
        for (auto item = firstAdded; item != items_.end(); ++item)
            panel_->AddThumbnail(*item);
    if (table_ != nullptr) {
        table_->updateContent();
        FitColumns(firstAdded, items_.cend());
    }
}

bool VyItemsList::RemoveItemById(int id)
{
    return RemoveItemsById({id}) != 0;
}

int VyItemsList::RemoveItemsById(const std::vector<int>& ids)
{
    // Items still held back by a batch are shown first, so the table's selected rows and the
    // indexes of items_ mean the same items.
    ShowAddedItems();
    std::unordered_set<int> removing;
    // Erasing from ids_ filters out unknown and repeated ids: {7, 7, 9} with only 7 listed leaves
    // {7}.
    for (const int id : ids)
        if (ids_.erase(id) != 0)
            removing.insert(id);
    if (removing.empty())
        return 0;

    // One pass: the kept items move up in order, and the selected rows (ascending ranges) are
    // carried to the kept items' new rows as they go.
    const juce::SparseSet<int> selectedBefore = table_ != nullptr ? table_->getSelectedRows() : juce::SparseSet<int>();
    const int lastSelectedBefore = table_ != nullptr ? table_->getLastRowSelected() : -1;
    juce::SparseSet<int> selectedAfter;
    int lastSelectedAfter = -1;
    bool selectedItemRemoved = false;
    // The run of kept, selected rows that is still growing. It is written to selectedAfter when a
    // gap follows and once more after the loop. With rows 1, 2 and 4 selected and row 3 removed,
    // row 4 moves to 3 and joins the run, giving rows 1 to 3.
    juce::Range<int> selectedRun;
    int range = 0;
    std::vector<ZelItem*> removed;
    removed.reserve(removing.size());
    int kept = 0;
    for (int row = 0; row < static_cast<int>(items_.size()); ++row) {
        // Rows and ranges both ascend, so this index only moves forward and the whole pass stays
        // linear.
        while (range < selectedBefore.getNumRanges() && selectedBefore.getRange(range).getEnd() <= row)
            ++range;
        const bool selected = range < selectedBefore.getNumRanges() && selectedBefore.getRange(range).contains(row);
        ZelItem* item = items_[static_cast<size_t>(row)];
        if (removing.count(item->GetId()) != 0) {
            removed.push_back(item);
            selectedItemRemoved = selectedItemRemoved || selected;
            continue;
        }
        if (selected) {
            if (!selectedRun.isEmpty() && selectedRun.getEnd() == kept) {
                selectedRun.setEnd(kept + 1);
            } else {
                selectedAfter.addRange(selectedRun);
                selectedRun = {kept, kept + 1};
            }
            if (row == lastSelectedBefore)
                lastSelectedAfter = kept;
        }
        // kept is never greater than row, so this overwrites only entries that have already been
        // read.
        items_[static_cast<size_t>(kept++)] = item;
    }
    selectedAfter.addRange(selectedRun);
    items_.resize(static_cast<size_t>(kept));
    // The table has not been told yet; this only keeps ShowAddedItems from taking the shorter list
    // for one with additions.
    itemsInView_ = items_.size();

    if (panel_ != nullptr)
        panel_->RemoveThumbnails(removed);
    if (table_ != nullptr && !selectedBefore.isEmpty()) {
        // Before the table learns the new count, which would otherwise drop rows and notify. The
        // table keeps its last selected row while that row stays selected, else takes the first
        // selected one; when that is not the last selected item's new row (or the first selected
        // row when that item went), selecting that row alone first carries it over.
        const int firstSelected = selectedAfter.isEmpty() ? -1 : selectedAfter[0];
        const int wantedLast = lastSelectedAfter >= 0 ? lastSelectedAfter : firstSelected;
        const int tableLast = selectedAfter.contains(lastSelectedBefore) ? lastSelectedBefore : firstSelected;
        // In the example above, with row 4 selected last, the new last row should be 3, but row 4
        // is no longer selected and the table would fall back to row 1. Row 3 is therefore
        // selected alone first.
        if (tableLast != wantedLast) {
            juce::SparseSet<int> last;
            if (wantedLast >= 0)
                last.addRange({wantedLast, wantedLast + 1});
            table_->setSelectedRows(last, juce::dontSendNotification);
        }
        table_->setSelectedRows(selectedAfter, juce::dontSendNotification);
    }
    UpdateViewContent();
    // The selection was set silently above, so the change is reported here, once. If the selected
    // items only moved to other rows, nobody is notified.
    if (table_ != nullptr && selectedItemRemoved)
        selectedRowsChanged(table_->getLastRowSelected());
    // Released last, because the panel is handed these pointers and the notification above may
    // still reach code that holds them.
    ZelItem::ReleaseAll(removed);
    return static_cast<int>(removed.size());
}

void VyItemsList::RemoveItem(ZelItem* item)
{
    if (item != nullptr)
        RemoveItemById(item->GetId());
}

void VyItemsList::Clear()
{
    // Deselecting comes first, so the listeners told about it run while the items are still
    // retained and the rows still match them.
    if (table_ != nullptr)
        table_->deselectAllRows();
    if (panel_ != nullptr)
        panel_->DeselectAll();
    // The list is emptied before the references are dropped, so code that runs during the release
    // finds no items here instead of dying ones.
    std::vector<ZelItem*> released;
    released.swap(items_);
    ids_.clear();
    itemsInView_ = 0;
    ZelItem::ReleaseAll(released);
    // The next query fills the list again: its storage is kept for it.
    released.clear();
    // Skipped if items were added during the release, which would otherwise be lost in the swap.
    if (items_.empty())
        items_.swap(released);
    if (table_ != nullptr)
        table_->updateContent();
    if (panel_ != nullptr)
        panel_->Clear();
}

std::vector<ZelItem*>::const_iterator VyItemsList::FindId(int id) const
{
    // The id set settles a miss without a scan; only an id known to be listed costs a linear
    // search.
    if (!ContainsId(id))
        return items_.end();
    return std::find_if(items_.begin(), items_.end(), [id](ZelItem* item) { return item->GetId() == id; });
}

bool VyItemsList::ContainsId(int id) const
{
    return ids_.count(id) != 0;
}

bool VyItemsList::ContainsAll(const std::vector<ZelItem*>& items) const
{
    // An empty selection does not count as contained, although std::all_of would answer true for
    // it. Entries must not be null, since each one checked is asked for its id.
    if (items.empty())
        return false;
    return std::all_of(items.begin(), items.end(), [this](ZelItem* item) { return ContainsId(item->GetId()); });
}

bool VyItemsList::ContainsAny(const std::vector<ZelItem*>& items) const
{
    return std::any_of(items.begin(), items.end(), [this](ZelItem* item) { return ContainsId(item->GetId()); });
}

// Queries

int VyItemsList::RunQuery(int queryId, int firstRow, bool flag, const std::vector<ZelItem*>* items)
{
    Clear();
    int total = 0;
    // The rows come one by one: the view takes them all at once when the query is done.
    BeginAddingItems();
    // The batch has to be closed on failure too, otherwise addingBatches_ stays above 0 and
    // AddItem no longer updates the view. Rows that arrived before the exception stay listed.
    try {
        ZelQueryExecuter executer(ZelLoginData::GetInstance().GetUserId());
        total = executer.Execute(queryId, this, firstRow, flag, items);
    } catch (...) {
        EndAddingItems();
        throw;
    }
    EndAddingItems();
    UpdateViewContent();
    // Remembered only after success, so RefreshQuery repeats the last query that completed. The
    // items argument is not remembered.
    lastQueryId_ = queryId;
    lastFirstRow_ = firstRow;
    lastFlag_ = flag;
    return total;
}

int VyItemsList::RefreshQuery(const std::vector<ZelItem*>* items)
{
    // The caller passes the items anew, because RunQuery does not keep them.
    return RunQuery(lastQueryId_, lastFirstRow_, lastFlag_, items);
}

bool VyItemsList::ItemFound(ZelItem* item)
{
    // The result tells whether the item belongs to this list's kind and type, not whether it was
    // added: an item already listed also answers true.
    if (item == nullptr || item->GetKind() != itemKind_ || ItemsListObjFuncType(*item) != objFuncType_)
        return false;
    AddItem(item);
    return true;
}

void VyItemsList::QueryFinished()
{
    // Shows the rows even inside an open batch, so thumbnails exist before their pictures are
    // requested.
    ShowAddedItems();
    StartThumbnailDownload(items_);
}

// Selection

ZelItem* VyItemsList::GetSelectedItem() const
{
    // With thumbnails the last clicked item stands for the selection, while the table answers with
    // its last selected row.
    if (panel_ != nullptr)
        return panel_->GetLastClickedItem();
    if (table_ == nullptr)
        return nullptr;
    const int row = table_->getLastRowSelected();
    // The table can still remember a row that has since been deselected or that lies past the end
    // of a shortened list, so both are checked.
    if (row < 0 || row >= static_cast<int>(items_.size()) || !table_->isRowSelected(row))
        return nullptr;
    return items_[static_cast<size_t>(row)];
}

void VyItemsList::GetSelectedItems(std::vector<ZelItem*>& items) const
{
    if (panel_ != nullptr) {
        panel_->GetSelectedItems(items);
        return;
    }
    if (table_ == nullptr)
        return;
    // Rows are appended in ascending order, and the table branch does not clear the vector first.
    const juce::SparseSet<int> rows = table_->getSelectedRows();
    for (int i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (row >= 0 && row < static_cast<int>(items_.size()))
            items.push_back(items_[static_cast<size_t>(row)]);
    }
}

bool VyItemsList::SelectItemById(int id)
{
    // An item added during a batch is already in items_, but the table must know its row before it
    // can be selected.
    ShowAddedItems();
    // Id 0 means deselect everything. Only the table supports this; with thumbnails the call
    // returns false and changes nothing.
    if (id == 0) {
        if (table_ == nullptr)
            return false;
        table_->deselectAllRows();
        return true;
    }
    const auto found = FindId(id);
    if (found == items_.end())
        return false;
    const int index = static_cast<int>(found - items_.begin());
    // Scrolls to the row and adds it to the selection without deselecting others. SortItems relies
    // on this to restore several rows one after another.
    if (table_ != nullptr)
        table_->selectRow(index, false, false);
    if (panel_ != nullptr)
        panel_->SelectIndex(index);
    return true;
}

int VyItemsList::GetSortColumn() const
{
    if (table_ == nullptr)
        return -1;
    // The header answers 0 when no column is sorted, so -1 means unsorted here, just as it does
    // without a table.
    return table_->getHeader().getSortColumnId() - 1;
}

bool VyItemsList::IsSortedForwards() const
{
    return table_ != nullptr && table_->getHeader().isSortedForwards();
}

bool VyItemsList::CanReorderSelection() const
{
    // Fixed keys decide the order, so rows cannot be moved by hand whatever the display would
    // allow.
    if (!fixedSortKeys_.empty())
        return false;
    const ZelItemDisplay* display = GetItemDisplay(itemKind_);
    if (display == nullptr)
        return false;
    std::vector<ZelItem*> selected;
    GetSelectedItems(selected);
    return display->CanReorder(GetSortColumn(), selected);
}

void VyItemsList::SortItems(int columnId, bool forwards)
{
    // The view catches up first, because the selection read below is a set of row numbers in
    // items_.
    ShowAddedItems();
    if (fixedSortKeys_.empty())
        sorter_.SetSortKey(columnId - 1, forwards);
    else
        sorter_.SetSortKeys(fixedSortKeys_);
    // Rows already in order stay as they are, ties included, with their selection, its last row and
    // the scroll position: rows found in order by these keys, with only removals and no item's
    // change since (the refresh after a removal notice), are not compared again.
    const Order order{sorter_.GetSortKeys(), GetItemDisplay(itemKind_), ZelItem::GetDataVersion()};
    const bool inOrder = inOrder_ == order || sorter_.IsSorted(items_);
    // Stored on both paths: either the rows are already in this order or the sort below puts them
    // in it.
    inOrder_ = order;
    if (inOrder)
        return;
    // The selection is kept as items, since row numbers lose their meaning once the rows move.
    std::vector<ZelItem*> selected;
    GetSelectedItems(selected);
    sorter_.Sort(items_);
    if (table_ != nullptr)
        table_->updateContent();
    // Cleared first because SelectItemById only adds. The items are then reselected in their old
    // row order, so the one that stood lowest becomes the table's last selected row.
    SelectItemById(0);
    for (ZelItem* item : selected)
        SelectItemById(item->GetId());
}

void VyItemsList::Resort()
{
    if (table_ != nullptr) {
        const juce::TableHeaderComponent& header = table_->getHeader();
        SortItems(header.getSortColumnId(), header.isSortedForwards());
        // SortItems may return early because the order still holds, while cell contents may have
        // changed, so the table is repainted in either case.
        table_->repaint();
    }
    // The panel has no header to take a sort column from, so it is only laid out again.
    if (panel_ != nullptr)
        panel_->resized();
}

void VyItemsList::RefreshView()
{
    // May be called from any thread. Off the message thread the refresh is posted, and
    // handleAsyncUpdate calls back in here on the message thread; several requests made before it
    // runs merge into one.
    if (!juce::MessageManager::existsAndIsCurrentThread()) {
        triggerAsyncUpdate();
        return;
    }
    UpdateViewContent();
    Resort();
}

void VyItemsList::handleAsyncUpdate()
{
    RefreshView();
}

// Listeners

void VyItemsList::AddListener(VyItemsListListener* listener)
{
    if (listener != nullptr)
        listeners_.add(listener);
}

void VyItemsList::RemoveListener(VyItemsListListener* listener)
{
    listeners_.remove(listener);
}

void VyItemsList::NotifySelectionChanged(ZelItem* item)
{
    // Listeners receive a single item, which may be null, while the shared current selection
    // receives all selected items afterwards.
    listeners_.call([item](VyItemsListListener& listener) { listener.SelectionChanged(item); });
    if (currentSelection_ == nullptr)
        return;
    std::vector<ZelItem*> selected;
    GetSelectedItems(selected);
    currentSelection_->SetSelection(selected);
}

void VyItemsList::NotifyItemDoubleClicked(ZelItem* item)
{
    listeners_.call([item](VyItemsListListener& listener) { listener.ItemDoubleClicked(item); });
}

// Layout persistence

std::wstring VyItemsList::GetStatusKey() const
{
    return BuildStatusKey(*this, itemsView_);
}

std::unique_ptr<juce::XmlElement> VyItemsList::HeaderLayout() const
{
    if (table_ == nullptr)
        return nullptr;
    // The header's own text form is parsed again so that it can be nested as a child element of
    // the layout.
    return juce::parseXML(table_->getHeader().toString());
}

std::wstring VyItemsList::SaveStatus()
{
    juce::XmlElement layout(kItemsListLayoutTag);
    // Without a table there is no header, and an empty layout element is written. The parent takes
    // ownership of the child, hence the release.
    if (std::unique_ptr<juce::XmlElement> header = HeaderLayout())
        layout.addChildElement(header.release());
    return layout.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()).toWideCharPointer();
}

void VyItemsList::RestoreHeaderLayout(const juce::XmlElement& layout)
{
    if (table_ == nullptr || !layout.hasTagName(kItemsListLayoutTag))
        return;
    // A layout without a child, as saved in thumbnail mode, leaves the header alone. Columns whose
    // restored width differs from the fitted one are no longer widened by FitColumns.
    if (const juce::XmlElement* header = layout.getFirstChildElement())
        table_->getHeader().restoreFromString(header->toString());
}

void VyItemsList::RestoreStatus(const std::wstring& text)
{
    if (table_ == nullptr)
        return;
    // Text that does not parse leaves the current layout unchanged.
    if (const std::unique_ptr<juce::XmlElement> layout = juce::parseXML(juce::String(text.c_str())))
        RestoreHeaderLayout(*layout);
}

void VyItemsList::SaveLayoutInto(juce::XmlElement& parent)
{
    // Builds the same element as SaveStatus, so RestoreHeaderLayout can read either form.
    juce::XmlElement* layout = parent.createNewChildElement(kItemsListLayoutTag);
    if (std::unique_ptr<juce::XmlElement> header = HeaderLayout())
        layout->addChildElement(header.release());
}

void VyItemsList::RestoreLayoutFrom(const juce::XmlElement& parent)
{
    if (const juce::XmlElement* layout = parent.getChildByName(kItemsListLayoutTag))
        RestoreHeaderLayout(*layout);
}

// Preview and menu

void VyItemsList::ClosePreview()
{
    stopTimer();
    // The call-out box refers to preview_ as its content, so the box has to be destroyed first.
    previewCallOut_.reset();
    preview_.reset();
}

void VyItemsList::ShowPreview(ZelItem* item)
{
    // An open preview is closed in any case, which is why a null item serves as a plain close.
    ClosePreview();
    if (item == nullptr)
        return;
    // The box is placed at the focused component, so there is no preview without one. The safe
    // pointer turns null if that component is deleted while the box opens.
    juce::Component::SafePointer<juce::Component> focused(juce::Component::getCurrentlyFocusedComponent());
    if (focused == nullptr)
        return;
    if (const ZelItemDisplay* display = GetItemDisplay(item->GetKind())) {
        preview_ = std::make_unique<VyImagePreviewComponent>(juce::Image());
        preview_->LoadPicture(display->GetPreviewFile(item));
        // No parent is given, so the box becomes a window on the desktop; that is why the target
        // area is in screen coordinates.
        previewCallOut_ = std::make_unique<juce::CallOutBox>(*preview_, focused->getScreenBounds(), nullptr);
        previewCallOut_->setAlwaysOnTop(true);
        previewCallOut_->setWantsKeyboardFocus(false);
        previewCallOut_->setVisible(true);
        startTimer(kItemsListPreviewPeriodMs);
    }
    // Gives the focus back, so the keyboard keeps working where it was before the box appeared.
    if (focused != nullptr)
        focused->grabKeyboardFocus();
}

void VyItemsList::timerCallback()
{
    // The preview stays open while the mouse is over the list and closes at the first check that
    // finds it outside.
    if (getLocalBounds().contains(getMouseXYRelative()))
        return;
    ClosePreview();
}

void VyItemsList::ShowPopupMenu()
{
    ZelItemDisplay* display = GetItemDisplay(itemKind_);
    if (display == nullptr)
        return;
    std::vector<ZelItem*> selected;
    GetSelectedItems(selected);
    // Retains through a copy of the vector; the display works on the original, which may be empty.
    const RetainedItems retained(selected);
    display->ShowPopupMenu(selected);
}

// Drag and drop

void VyItemsList::SetDropMarker(bool acceptDrops, bool insertBetweenRows)
{
    // Only the change from accepting to refusing removes a visible marker; a new insertBetweenRows
    // takes effect at the next drag move.
    if (!acceptDrops && acceptDrops_)
        RemoveDropMarker();
    acceptDrops_ = acceptDrops;
    insertBetweenRows_ = insertBetweenRows;
}

void VyItemsList::ShowDropMarker(int row, juce::Rectangle<int> rowBounds)
{
    if (table_ == nullptr)
        return;
    if (dropMarker_ == nullptr) {
        dropMarker_ = std::make_unique<InsertPointHighlight>();
        // A child of the table, so rowBounds must be relative to the table's top left corner.
        table_->addAndMakeVisible(*dropMarker_);
    }
    dropMarker_->row = row;
    dropMarker_->insertBetween = insertBetweenRows_;
    dropMarker_->setBounds(rowBounds);
}

void VyItemsList::RemoveDropMarker()
{
    if (dropMarker_ == nullptr)
        return;
    if (juce::Component* parent = dropMarker_->getParentComponent())
        parent->removeChildComponent(dropMarker_.get());
    dropMarker_.reset();
}

int VyItemsList::DropIndexAt(juce::Point<int> position) const
{
    if (table_ == nullptr)
        return -1;
    // Drag positions are relative to this list, while the table's row lookups expect its own
    // coordinates.
    const juce::Point<int> inTable = table_->getLocalPoint(this, position);
    // An insertion index may equal the row count, meaning after the last row. Without insertion
    // the result is the row under the mouse. Both lookups answer -1 where they find no place.
    if (insertBetweenRows_)
        return table_->getInsertionIndexForPosition(inTable.x, inTable.y);
    return table_->getRowContainingPosition(inTable.x, inTable.y);
}

bool VyItemsList::GetDropNeighbours(int x, int y, ZelItem*& before, ZelItem*& after) const
{
    before = nullptr;
    after = nullptr;
    const int index = DropIndexAt({x, y});
    if (index < 0)
        return false;
    const int count = static_cast<int>(items_.size());
    // An empty list accepts the drop with both neighbours null.
    if (count == 0)
        return true;
    // With three items, index 0 gives null and the first item, index 1 the first and second, and
    // index 3 the last item and null. When dropping onto a row, after is that row itself and
    // before the one above it.
    if (index < count) {
        before = index > 0 ? items_[static_cast<size_t>(index - 1)] : nullptr;
        after = items_[static_cast<size_t>(index)];
        return true;
    }
    before = items_.back();
    return true;
}

bool VyItemsList::isInterestedInDragSource(const SourceDetails& details)
{
    const ZelItemDisplay* display = GetItemDisplay(itemKind_);
    return display != nullptr && display->IsInterestedInDrag(details, *this);
}

void VyItemsList::itemDragMove(const SourceDetails& details)
{
    // Nothing is shown until SetDropMarker has allowed drops, and thumbnails have no marker at
    // all.
    if (!acceptDrops_ || table_ == nullptr)
        return;
    const int index = DropIndexAt(details.localPosition.toInt());
    if (index < 0) {
        RemoveDropMarker();
        return;
    }
    ShowDropMarker(index, table_->getRowPosition(index, true));
}

void VyItemsList::itemDragExit(const SourceDetails&)
{
    RemoveDropMarker();
}

void VyItemsList::itemDropped(const SourceDetails& details)
{
    // Each drop uses up the permission; SetDropMarker must grant it again before a marker appears
    // for the next drag.
    acceptDrops_ = false;
    RemoveDropMarker();
    if (table_ == nullptr || currentSelection_ == nullptr)
        return;
    ZelItem* before = nullptr;
    ZelItem* after = nullptr;
    const juce::Point<int> position = details.localPosition.toInt();
    if (!GetDropNeighbours(position.x, position.y, before, after))
        return;
    ZelItemDisplay* display = GetItemDisplay(itemKind_);
    if (display == nullptr)
        return;
    // The display's command may change the current selection or refresh the list while it asks the
    // user: the moved items and both neighbours are kept alive until it returns.
    const std::vector<ZelItem*> moved = currentSelection_->GetSelection();
    // A separate copy, because the neighbours are kept alive with the moved items but must not be
    // passed to the display as moved. Either neighbour may be null, and RetainedItems drops nulls.
    std::vector<ZelItem*> kept = moved;
    kept.push_back(before);
    kept.push_back(after);
    const RetainedItems retained(std::move(kept));
    display->ItemsDropped(*this, details, moved, before, after);
}

// juce::Component

void VyItemsList::resized()
{
    if (juce::Component* view = GetView())
        view->setBounds(getLocalBounds());
}

void VyItemsList::focusOfChildComponentChanged(FocusChangeType)
{
    // Reports the selection again when focus enters or leaves, so a current selection shared by
    // several lists is brought up to date without a new click.
    NotifySelectionChanged(GetSelectedItem());
    // paintRowBackground dims the selected rows while the list has no focus, so they must be
    // redrawn.
    repaint();
}

// juce::TableListBoxModel

int VyItemsList::getNumRows()
{
    // Counts held items, which during a batch can be more than the table has been told;
    // updateContent makes it ask again.
    return static_cast<int>(items_.size());
}

void VyItemsList::paintRowBackground(juce::Graphics& g, int row, int, int, bool selected)
{
    if (!selected) {
        g.fillAll(findColour(row % 2 != 0 ? ZelLookAndFeel::OddRowColourId : ZelLookAndFeel::EvenRowColourId));
        return;
    }
    juce::Colour colour = findColour(ZelLookAndFeel::SelectedRowColourId);
    // Without keyboard focus the selection is drawn at 60 percent of its opacity.
    if (!hasKeyboardFocus(true))
        colour = colour.withMultipliedAlpha(0.6f);
    g.fillAll(colour);
}

void VyItemsList::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    // The table may still ask for rows past the end, or for rows removed before it updated its
    // content.
    if (row < 0 || row >= static_cast<int>(items_.size()) || table_ == nullptr)
        return;
    const ZelItemDisplay* display = GetItemDisplay(itemKind_);
    if (display == nullptr)
        return;
    ZelItem* item = items_[static_cast<size_t>(row)];
    const int column = columnId - 1;
    // The theme's text colour as this list sees it (its own colours and look and feel); a kind
    // that gives no colour of its own answers the default look and feel's, which is replaced.
    const juce::Colour themeText = findColour(ZelLookAndFeel::DefaultTextColourId);
    juce::Colour textColour = display->GetCellTextColour(item, column);
    if (textColour == juce::LookAndFeel::getDefaultLookAndFeel().findColour(ZelLookAndFeel::DefaultTextColourId))
        textColour = themeText;
    int offset = 0;
    // The icon belongs to whichever visible column comes first, so it follows when the user
    // reorders the columns.
    if (table_->getHeader().getColumnIdOfIndex(0, true) == columnId) {
        const int side = std::max(height - 4, 0);
        if (side > 0) {
            const juce::Path& icon = display->GetIcon(item);
            g.setColour(themeText);
            g.fillPath(icon, icon.getTransformToScaleToFit(juce::Rectangle<float>(2.0f, 2.0f, static_cast<float>(side),
                                                                                  static_cast<float>(side)),
                                                           true));
        }
        // At height 20 the icon is 16 wide and offset becomes 22; a mark is then drawn at 24, 16
        // wide, and offset becomes 46, so the text starts at 48. CellContentWidth must change
        // along with these numbers.
        offset = side + 6;
    }
    const juce::Colour mark = display->GetCellMarkColour(item, column);
    // A default-constructed colour, fully transparent, means that the cell has no mark.
    if (mark != juce::Colour()) {
        g.setColour(mark);
        g.fillRoundedRectangle(static_cast<float>(offset + 2), 2.0f, static_cast<float>(height - 4),
                               static_cast<float>(height - 4), 4.0f);
        offset += height + 4;
    }
    g.setFont(display->GetCellFont(item, column));
    g.setColour(textColour);
    g.drawText(display->GetCellText(item, column), offset + 2, 0, width - offset - 4, height,
               juce::Justification::centredLeft, true);
    g.setColour(findColour(juce::TabbedButtonBar::tabOutlineColourId));
    g.drawLine(static_cast<float>(width), 0.0f, static_cast<float>(width), static_cast<float>(height));
}

int VyItemsList::CellContentWidth(ZelItem* item, int columnId) const
{
    const ZelItemDisplay* display = GetItemDisplay(itemKind_);
    if (display == nullptr || table_ == nullptr)
        return 0;
    const int column = columnId - 1;
    const int height = table_->getRowHeight();
    // As paintCell lays the cell out: icon in the first visible column, then the mark, then the
    // text with 2 before and 4 after it.
    int width = 0;
    if (table_->getHeader().getColumnIdOfIndex(0, true) == columnId)
        width += std::max(height - 4, 0) + 6;
    if (display->GetCellMarkColour(item, column) != juce::Colour())
        width += height + 4;
    const juce::String text = display->GetCellText(item, column);
    if (text.isNotEmpty())
        width += static_cast<int>(std::ceil(display->GetCellFont(item, column).getStringWidthFloat(text)));
    // At height 20, a cell with icon, mark and a text 50 wide needs 22 + 24 + 50 + 8 = 104.
    return width + 8;
}

int VyItemsList::getColumnAutoSizeWidth(int columnId)
{
    if (table_ == nullptr)
        return 0;
    const juce::TableHeaderComponent& header = table_->getHeader();
    // The header draws its title in bold at half its height between margins of 4, with room for
    // the sort arrow on the right.
    const int headerHeight = std::max(table_->getHeaderHeight(), 1);
    const juce::Font titleFont(static_cast<float>(headerHeight) * 0.5f, juce::Font::bold);
    // With a header height of 20 the title is measured at size 10, and 8 + 12 = 20 is added for
    // margins and arrow.
    int width = static_cast<int>(std::ceil(titleFont.getStringWidthFloat(header.getColumnName(columnId)))) + 8
                + headerHeight / 2 + 2;
    // Measures every item, unlike the sample in FitColumns, so the cost grows with the list.
    for (ZelItem* item : items_)
        width = std::max(width, CellContentWidth(item, columnId));
    return width;
}

void VyItemsList::FitColumns(std::vector<ZelItem*>::const_iterator first, std::vector<ZelItem*>::const_iterator last)
{
    if (table_ == nullptr || fittedWidths_.empty() || first == last)
        return;
    // The first rows whole, then an even spread over the rest (its last row included).
    std::vector<ZelItem*> measured(first, first + std::min(last - first, kItemsListFittedFirstRows));
    const std::ptrdiff_t rest = last - first - static_cast<std::ptrdiff_t>(measured.size());
    if (rest > 0) {
        const auto spread = first + static_cast<std::ptrdiff_t>(measured.size());
        const std::ptrdiff_t count = std::min(rest, kItemsListFittedSpreadRows);
        // With 1100 added rows, 100 are taken whole and 1000 remain: count is 100, and the offsets
        // are 9, 19 and so on up to 999, the last row. With 100 or fewer remaining, each one is
        // measured.
        for (std::ptrdiff_t i = 1; i <= count; ++i)
            measured.push_back(*(spread + (rest * i) / count - 1));
    }
    juce::TableHeaderComponent& header = table_->getHeader();
    for (auto& [columnId, fitted] : fittedWidths_) {
        // A width other than the recorded one was set by something else, such as the user or a
        // restored layout, and is left alone from then on.
        if (header.getColumnWidth(columnId) != fitted)
            continue;
        int wanted = fitted;
        for (ZelItem* item : measured)
            wanted = std::max(wanted, CellContentWidth(item, columnId));
        wanted = std::min(wanted, kItemsListMaximumFittedWidth);
        // Columns only grow, so widths do not jump back when shorter rows arrive.
        if (wanted > fitted) {
            header.setColumnWidth(columnId, wanted);
            // Read back because the header may adjust the width it is given; storing the requested
            // value could make the check above fail next time.
            fitted = header.getColumnWidth(columnId);
        }
    }
}

void VyItemsList::sortOrderChanged(int columnId, bool forwards)
{
    SortItems(columnId, forwards);
}

void VyItemsList::selectedRowsChanged(int)
{
    ZelItem* item = nullptr;
    // Several selected rows, or none, are reported as null. The row argument is not used, so
    // RemoveItemsById can call this directly.
    if (table_ != nullptr && table_->getNumSelectedRows() == 1) {
        const int row = table_->getSelectedRow(0);
        if (row >= 0 && row < static_cast<int>(items_.size()))
            item = items_[static_cast<size_t>(row)];
    }
    NotifySelectionChanged(item);
}

void VyItemsList::HandleClick(ZelItem* clicked, ZelItem* previewItem, juce::ModifierKeys modifiers, bool oneSelected)
{
    // Told before a menu or preview opens, so what opens next already finds the click recorded.
    if (currentSelection_ != nullptr && clicked != nullptr)
        currentSelection_->ItemClicked(clicked, modifiers.getRawFlags());
    // Closes the preview of an earlier click, also when this click opens a menu or leaves several
    // items selected.
    if (previewOnClick_)
        ShowPreview(nullptr);
    if (modifiers.isRightButtonDown()) {
        ShowPopupMenu();
        return;
    }
    if (previewOnClick_ && oneSelected)
        ShowPreview(previewItem);
}

void VyItemsList::cellClicked(int row, int, const juce::MouseEvent& event)
{
    ZelItem* clicked = row >= 0 && row < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(row)] : nullptr;
    ZelItem* selectedItem = nullptr;
    // The clicked row need not be the selected one: a click with a modifier can deselect it and
    // leave another row selected. The preview then shows the selected item, while the click is
    // reported for the clicked one.
    const bool oneSelected = table_ != nullptr && table_->getNumSelectedRows() == 1;
    if (oneSelected) {
        const int selectedRow = table_->getSelectedRow(0);
        if (selectedRow >= 0 && selectedRow < static_cast<int>(items_.size()))
            selectedItem = items_[static_cast<size_t>(selectedRow)];
    }
    HandleClick(clicked, selectedItem, event.mods, oneSelected);
}

void VyItemsList::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    if (row >= 0 && row < static_cast<int>(items_.size()))
        NotifyItemDoubleClicked(items_[static_cast<size_t>(row)]);
}

juce::var VyItemsList::getDragSourceDescription(const juce::SparseSet<int>&)
{
    // The display reads what it needs from the list itself, so the row set is not used. Without a
    // display the description is empty, and JUCE starts no drag for an empty description.
    const ZelItemDisplay* display = GetItemDisplay(itemKind_);
    if (display == nullptr)
        return juce::String();
    return display->GetDragDescription(*this);
}

// ZelThumbnailsPanelListener

void VyItemsList::ThumbnailsSelectionChanged()
{
    NotifySelectionChanged(GetSelectedItem());
}

void VyItemsList::ThumbnailClicked(ZelThumbnailViewComp& thumbnail, const juce::MouseEvent& event)
{
    if (panel_ == nullptr)
        return;
    std::vector<ZelItem*> selected;
    panel_->GetSelectedItems(selected);
    // The thumbnail's item serves as both the clicked and the previewed item; the panel's
    // selection is used only to tell whether exactly one is selected.
    HandleClick(thumbnail.GetItem(), thumbnail.GetItem(), event.mods, selected.size() == 1);
}
