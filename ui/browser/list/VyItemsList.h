#pragma once
// The list of server items of one kind: a sortable table or a grid of thumbnails.

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ui/browser/ZelComponentStatus.h"
#include "ui/browser/ZelQueryExecuterListener.h"
#include "ui/browser/list/InsertPointHighlight.h"
#include "ui/browser/list/VyItemsListListener.h"
#include "ui/browser/list/ZelItemSorter.h"
#include "ui/browser/thumbnails/ZelThumbnailsPanel.h"

class VyImagePreviewComponent;
class ZelCurrentSelection;
class ZelItem;
class ZelItemDisplay;

/**
    Shows items of one kind (and, for function objects, one type) as a table with the kind's
    columns (display mode 0) or as thumbnails (mode 1). Fills itself from a query or item by item;
    every listed item is retained exactly once and no id is listed twice. Everything kind-specific
    comes from the kind's item display; a kind without one gets no columns, no menu, no preview and
    accepts no drops.

    With a current selection (not owned, may be null) the list publishes its selection and clicks
    to it and hands its items to a drop; without one it does neither. The items view (not owned) is
    where the status key's walk starts when set. RefreshView may be called from any thread; all else
    on the message thread. Not copyable.
*/
class VyItemsList : public juce::Component,
                    public juce::TableListBoxModel,
                    public ZelQueryExecuterListener,
                    public ZelThumbnailsPanel::ZelThumbnailsPanelListener,
                    public juce::Timer,
                    public juce::DragAndDropContainer,
                    public juce::DragAndDropTarget,
                    public ZelComponentStatus,
                    public juce::AsyncUpdater
{
public:
    using SortKey = ZelItemSorter::SortKey;

    using VyItemsListListener = ::VyItemsListListener;
    using InsertPointHighlight = ::InsertPointHighlight;

    VyItemsList(int itemKind, int objFuncType, int ceId, ZelCurrentSelection* currentSelection);
    ~VyItemsList() override;

    VyItemsList(const VyItemsList&) = delete;
    VyItemsList& operator=(const VyItemsList&) = delete;

    // Configuration
    /** Saves the status first (persist status on and rows listed), then empties the list and
        rebuilds the view with the new kind's columns. */
    void SetItemKind(int kind);
    /** 0 table, 1 thumbnails; rebuilds the view from the items. Thumbnails turn preview on click off. */
    void SetDisplayMode(int mode);
    void SetPreviewOnClick(bool on) { previewOnClick_ = on; }
    bool GetPreviewOnClick() const { return previewOnClick_; }
    void SetPersistStatus(bool on) { persistStatus_ = on; }
    void SetTaskUser(int userId) { taskUser_ = userId; }
    /** The items view whose tab the list is (not owned, may be null). */
    void SetItemsView(juce::Component* view) { itemsView_ = view; }
    /** Keys that replace the header's sort column when not empty; resorts. */
    void SetFixedSortKeys(const std::vector<SortKey>& keys);

    int GetItemKind() const { return itemKind_; }
    int GetObjFuncType() const { return objFuncType_; }
    int GetCEId() const { return ceId_; }
    int GetDisplayMode() const { return displayMode_; }
    bool GetPersistStatus() const { return persistStatus_; }
    int GetTaskUser() const { return taskUser_; }
    /** A number no other list made in this process has, counted from 1. */
    int GetInstanceNumber() const { return instanceNumber_; }
    const std::vector<ZelItem*>& GetItems() const { return items_; }
    /** The table in mode 0, the thumbnails panel in mode 1. */
    juce::Component* GetView() const;
    juce::TableListBox* GetTable() const { return table_.get(); }
    ZelThumbnailsPanel* GetThumbnailsPanel() const { return panel_.get(); }

    // Content
    /** False, nothing retained, when the id is listed already; the item goes to the end, and into
        the view at once unless items are being added in a batch. */
    bool AddItem(ZelItem* item);
    /** Between these (nested in pairs) AddItem only lists the items: the view (thumbnails, table
        rows, fitted column widths) takes them all at once when the outermost batch ends, or when
        the items are sorted, selected or removed before. A query's rows arrive one by one in a
        batch. */
    void BeginAddingItems();
    void EndAddingItems();
    /** RemoveItemsById of one id; false when it is not listed. */
    bool RemoveItemById(int id);
    void RemoveItem(ZelItem* item);
    /** Removes the items of these ids (ids not listed are ignored) in one pass over the list, as a
        removal notice does: the rest keep their order and their selection (the last selected row
        too, when it stays), the view is updated once, and the selection listeners hear of it only
        when a selected item went. Returns how many were removed. */
    int RemoveItemsById(const std::vector<int>& ids);
    void Clear();
    bool ContainsId(int id) const;
    /** False for an empty vector. */
    bool ContainsAll(const std::vector<ZelItem*>& items) const;
    bool ContainsAny(const std::vector<ZelItem*>& items) const;

    // Queries
    /** Empties the list and runs the query for the logged-in user; the executer's total (0 when
        the run failed or was cancelled). */
    int RunQuery(int queryId, int firstRow, bool flag, const std::vector<ZelItem*>* items);
    /** RunQuery with the last query id, first row and flag. */
    int RefreshQuery(const std::vector<ZelItem*>* items);
    bool ItemFound(ZelItem* item) override;
    void QueryFinished() override;

    // Selection
    /** Not retained. */
    ZelItem* GetSelectedItem() const;
    /** Appends, not retained: rows ascending (mode 0) or panel order (mode 1). */
    void GetSelectedItems(std::vector<ZelItem*>& items) const;
    /** Id 0 deselects every row (true in mode 0, false in mode 1); else adds the item to the
        selection and scrolls to it; false when not listed. */
    bool SelectItemById(int id);
    /** Header sort column id - 1; -1 when unsorted. Table mode only. */
    int GetSortColumn() const;
    bool IsSortedForwards() const;
    bool CanReorderSelection() const;
    /** Sorts by the header's column (or the fixed keys) keeping the selection; re-lays the panel.
        Rows already in that order are left as they are, selection and scroll position included. */
    void Resort();
    /** Any thread: off the message thread it only triggers one coalesced refresh. */
    void RefreshView();

    // Listeners: null and duplicates are ignored; safe during a notification.
    void AddListener(VyItemsListListener* listener);
    void RemoveListener(VyItemsListListener* listener);
    void NotifySelectionChanged(ZelItem* item);
    void NotifyItemDoubleClicked(ZelItem* item);

    // Layout persistence
    std::wstring GetStatusKey() const override;
    std::wstring SaveStatus() override;
    void RestoreStatus(const std::wstring& text) override;
    void SaveLayoutInto(juce::XmlElement& parent);
    void RestoreLayoutFrom(const juce::XmlElement& parent);

    // Preview and menu
    /** Closes any open preview; opens one for a non-null item while a component has the focus. */
    void ShowPreview(ZelItem* item);
    bool IsPreviewShown() const { return previewCallOut_ != nullptr; }
    juce::CallOutBox* GetPreviewCallOut() const { return previewCallOut_.get(); }
    void ShowPopupMenu();

    // Drag and drop
    void SetDropMarker(bool acceptDrops, bool insertBetweenRows);
    void ShowDropMarker(int row, juce::Rectangle<int> rowBounds);
    void RemoveDropMarker();
    InsertPointHighlight* GetDropMarker() const { return dropMarker_.get(); }
    /** The items either side of the drop position (list coordinates); false without a table or
        off the table. */
    bool GetDropNeighbours(int x, int y, ZelItem*& before, ZelItem*& after) const;

    // juce::Component
    void resized() override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;

    // juce::TableListBoxModel
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    /** The width that shows the column's title and every row's cell whole (icon, mark and text). */
    int getColumnAutoSizeWidth(int columnId) override;
    void sortOrderChanged(int columnId, bool forwards) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void cellClicked(int row, int columnId, const juce::MouseEvent& event) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& event) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;

    // ZelThumbnailsPanelListener
    void ThumbnailsSelectionChanged() override;
    void ThumbnailClicked(ZelThumbnailViewComp& thumbnail, const juce::MouseEvent& event) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

private:
    /** The listed item of the id; the end of the items when none is. */
    std::vector<ZelItem*>::const_iterator FindId(int id) const;
    /** Brings the view up to date with the items added since it last was: their thumbnails, the
        table's rows and the fitted column widths, once for all of them. */
    void ShowAddedItems();
    void timerCallback() override;
    void handleAsyncUpdate() override;

    void UpdateComponentId();
    void CreateTable();
    void CreateThumbnails();
    void UpdateViewContent();
    /** Widens the columns that still have the width the list gave them so that the cells of the
        items [first, last) fit (never narrower, at most kItemsListMaximumFittedWidth); a column
        whose width came from the kind's display, a restored layout or the user is left alone. Of
        many items only a sample is measured: the first ones (those a list shows first) and others
        spread evenly over the rest, so that a query's end costs the same at any size. */
    void FitColumns(std::vector<ZelItem*>::const_iterator first, std::vector<ZelItem*>::const_iterator last);
    /** The width the item's cell needs in that column. */
    int CellContentWidth(ZelItem* item, int columnId) const;
    void SortItems(int columnId, bool forwards);
    void HandleClick(ZelItem* clicked, ZelItem* previewItem, juce::ModifierKeys modifiers, bool oneSelected);
    /** The drop index for a point in list coordinates: a gap or a row; -1 off the table. */
    int DropIndexAt(juce::Point<int> position) const;
    std::unique_ptr<juce::XmlElement> HeaderLayout() const;
    void RestoreHeaderLayout(const juce::XmlElement& layout);
    void ClosePreview();

    std::unique_ptr<juce::TableListBox> table_;
    // Column id to the width the list last gave it while fitting it to its content.
    std::map<int, int> fittedWidths_;
    int itemKind_;
    int objFuncType_;
    int lastQueryId_ = 0;
    int ceId_;
    int lastFirstRow_ = 0;
    bool lastFlag_ = false;
    std::vector<ZelItem*> items_;
    // The ids of items_, so that adding a query's rows and the membership questions stay linear.
    std::unordered_set<int> ids_;
    // How many of items_ (from the front) the view shows; the rest were added in a batch since.
    size_t itemsInView_ = 0;
    // How many batches of additions are open.
    int addingBatches_ = 0;
    juce::ListenerList<VyItemsListListener> listeners_;
    ZelItemSorter sorter_;
    // What the items were last found or put in order by: the keys, the display comparing them and
    // the items' data version then. Additions forget it; removals keep it.
    struct Order
    {
        std::vector<SortKey> keys;
        const ZelItemDisplay* display = nullptr;
        std::uint64_t dataVersion = 0;
        bool operator==(const Order&) const = default;
    };
    std::optional<Order> inOrder_;
    int displayMode_ = 0;
    std::unique_ptr<ZelThumbnailsPanel> panel_;
    std::unique_ptr<VyImagePreviewComponent> preview_;
    std::unique_ptr<juce::CallOutBox> previewCallOut_;
    bool previewOnClick_ = false;
    std::unique_ptr<InsertPointHighlight> dropMarker_;
    bool acceptDrops_ = false;
    bool insertBetweenRows_ = true;
    juce::Component* itemsView_ = nullptr;
    bool persistStatus_ = false;
    std::vector<SortKey> fixedSortKeys_;
    int taskUser_ = 0;
    int instanceNumber_ = 0;
    ZelCurrentSelection* currentSelection_;
};
