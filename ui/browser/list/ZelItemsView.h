#pragma once
// The tabbed view of one query's results: one items list per kind, function-object type and CE.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "ui/browser/ZelComponentStatus.h"
#include "ui/browser/ZelFixedColumnSort.h"
#include "ui/browser/ZelItemContainer.h"
#include "ui/browser/ZelQueryExecuterListener.h"
#include "ui/browser/list/VyItemsListListener.h"
#include "ui/browser/list/ZelItemsViewListener.h"

class VyItemsList;
class ZelCurrentSelection;
class ZelItem;

/**
    Runs a query and shows its result items in tabs, one VyItemsList per (item kind,
    function-object type, CE id), in the order in which the first item of each arrived. Keeps the
    lists current when the server reports changed or deleted items, forwards their selection and
    double-clicks to its own listeners, and remembers the tab shown as status "ITEMSVIEW" (saved
    when the user changes tab; with persist status on also around every run and at destruction).

    The current selection given at construction (not owned; the process-wide one when null) goes to
    every list the view makes, so the lists publish their selections there. The tab bar owns the
    lists. Main thread only; RunQuery is synchronous and may open the modal parameters dialog.
    Not copyable.
*/
class ZelItemsView : public juce::TabbedComponent,
                     public VyItemsListListener,
                     public ZelQueryExecuterListener,
                     public ZelComponentStatus,
                     public ZelItemContainer
{
public:
    using ZelItemsViewListener = ::ZelItemsViewListener;

    explicit ZelItemsView(ZelCurrentSelection* currentSelection = nullptr);
    ~ZelItemsView() override;

    ZelItemsView(const ZelItemsView&) = delete;
    ZelItemsView& operator=(const ZelItemsView&) = delete;

    /**
        Replaces the tabs by the results of the query (parameter values from `parameterValues`
        when not empty, else asked for) and returns the executer's parameter values text after the
        run, which repeats the query without asking when passed in again. `total`, when not null,
        receives the server's total. A failed or cancelled run leaves one empty tab of the query's
        kind (none when that kind has no name).
    */
    std::wstring RunQuery(const std::wstring& parameterValues, int queryId, int firstRow, bool flag, int* total,
                          const std::vector<ZelItem*>* items);

    /** The selected item of the list shown; null without tabs. Not retained. */
    ZelItem* GetSelectedItem() const;
    /** Selects the item (id 0: none) in the list of the triple, without changing the tab shown. */
    void SelectItem(int kind, int objFuncType, int ceId, int itemId, bool focus);
    void DeselectCurrentTab();
    /** The items of the first list of the kind (and, for kind 4, the type); empty when none. */
    const std::vector<ZelItem*>& GetItemsOfKind(int kind, int objFuncType) const;
    bool ContainsAny(const std::vector<ZelItem*>& items) const;
    /** True registers the view's status with the display-status manager, false unregisters it. */
    void SetPersistStatus(bool on);
    bool GetPersistStatus() const { return persistStatus_; }
    void SetTaskUser(int userId);
    int GetCurrentQueryId() const { return currentQueryId_; }
    ZelCurrentSelection* GetCurrentSelection() const { return currentSelection_; }

    // Null and duplicates are ignored; safe during a notification.
    void AddListener(ZelItemsViewListener* listener);
    void RemoveListener(ZelItemsViewListener* listener);

    // Tabs
    /** The list of tab `index`, or null. */
    VyItemsList* GetList(int index) const;
    /** The list of the triple, made (and appended as a tab titled `title`) when there is none;
        null when it would have to be made with an empty title. */
    VyItemsList* GetOrCreateTab(int kind, int objFuncType, const juce::String& title, int ceId);
    /** The first list of the triple, or null. */
    VyItemsList* FindTab(int kind, int objFuncType, int ceId) const;
    /** The first tab whose list has the kind and type, any CE. */
    bool FindTabIndex(int kind, int objFuncType, int& index) const;
    /** A tab named after the kind (for kind 4, the function-object type); none for an empty name. */
    void AddTabForKind(int kind, int objFuncType, int ceId);
    /** Tells the listeners that nothing is selected and removes every tab (the lists are deleted). */
    void ClearTabs();
    /** Saves (loads) the status of every tab's list in tab order, then the view's. */
    void SaveAllStatus();
    void LoadAllStatus();

    // juce::TabbedComponent
    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void lookAndFeelChanged() override;

    // VyItemsListListener
    void SelectionChanged(ZelItem* item) override;
    void ItemDoubleClicked(ZelItem* item) override;

    // ZelQueryExecuterListener
    bool ItemFound(ZelItem* item) override;

    // ZelComponentStatus
    std::wstring SaveStatus() override;
    void RestoreStatus(const std::wstring& text) override;

    // ZelItemContainer: a change to a listed item refreshes every list; a deletion removes the
    // item from the lists of its kind (and type); creations wait for the next run.
    void ItemsChanged(const std::vector<ZelItem*>& items) override;
    void ItemsAdded(const std::vector<ZelItem*>& items) override;
    void ItemsRemoved(const std::vector<ZelItem*>& items) override;

private:
    /** The function-object type's name for kind 4, else the kind's name; may be empty. */
    static std::wstring TitleForKind(int kind, int objFuncType);
    juce::Colour TabColour() const;
    VyItemsList* GetCurrentList() const;
    void RefreshAllLists();
    /** Ends the batch of additions of every list made while a query ran. */
    void EndAddingRows();

    juce::ListenerList<ZelItemsViewListener> listeners_;
    bool addingTab_ = false;
    // While a query runs: every list made opens a batch of additions, ended when the run is.
    bool addingRows_ = false;
    int currentQueryId_ = 0;
    bool persistStatus_ = false;
    ZelFixedColumnSort fixedSorts_;
    ZelCurrentSelection* currentSelection_;
    std::vector<ZelItem*> emptyItems_;
};
