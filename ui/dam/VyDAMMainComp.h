#pragma once
// The asset palette's working area: the binary queries, their result list and the import button.

#include "ui/browser/QuerySelectorCompListener.h"
#include "ui/browser/ZelComponentStatus.h"
#include "ui/browser/ZelItemContainer.h"
#include "ui/browser/list/VyItemsListListener.h"
#include "ui/toolkit/VyPostInit.h"
#include "ui/toolkit/ZelPaginatorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

class QuerySelectorComp;
class VyItemsList;
class ZelItem;
class ZelPaginatorComponent;

/**
    A query selector of the server's binary queries beside the display combo ("List" or
    "Thumbnails"), the binaries of the chosen query a page at a time, the import button (only with
    privilege 1050) and the paginator. Keeps the display mode and the table's layout as its status
    "DAMMainComponent", loaded in PostInit and saved when destroyed. Binaries the server creates or
    deletes join or leave the list. Message thread only; not copyable.
*/
class VyDAMMainComp : public juce::Component,
                      public juce::Button::Listener,
                      public juce::ComboBox::Listener,
                      public QuerySelectorCompListener,
                      public VyItemsListListener,
                      public VyPostInit,
                      public ZelPaginatorListener,
                      public ZelComponentStatus,
                      public ZelItemContainer
{
public:
    VyDAMMainComp();
    ~VyDAMMainComp() override;

    /** Lists the server's binary queries in the selector, in the order received; none when the
        command fails. */
    void LoadQueries();
    void GetSelectedItems(std::vector<ZelItem*>& items) const;
    /** The mouse is over a table row or a thumbnail of this component's list. */
    bool IsMouseOverList() const;

    QuerySelectorComp& GetQuerySelector() { return *querySelector_; }
    juce::ComboBox& GetDisplayCombo() { return *displayCombo_; }
    juce::TextButton& GetImportButton() { return *importButton_; }
    ZelPaginatorComponent& GetPaginator() { return *paginator_; }
    VyItemsList& GetList() { return *list_; }
    const std::wstring& GetSavedListStatus() const { return savedListStatus_; }

    void resized() override;

    // VyPostInit
    void PostInit() override;

    // QuerySelectorCompListener
    void QuerySelected(int queryId) override;
    void RefreshRequested(juce::ModifierKeys modifiers) override;

    // ZelPaginatorListener
    void PageChanged(int firstIndex) override;

    // juce::ComboBox::Listener, juce::Button::Listener
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;

    // ZelItemContainer
    void ItemsChanged(const std::vector<ZelItem*>& items) override;
    void ItemsAdded(const std::vector<ZelItem*>& items) override;
    void ItemsRemoved(const std::vector<ZelItem*>& items) override;

    // ZelComponentStatus
    std::wstring SaveStatus() override;
    void RestoreStatus(const std::wstring& text) override;

private:
    /** Stores the table's status text as the saved list status; nothing in thumbnails. */
    void KeepListStatus();
    void SetRemembered(const std::vector<ZelItem*>& items);

    std::unique_ptr<QuerySelectorComp> querySelector_;
    std::unique_ptr<juce::ComboBox> displayCombo_;
    std::unique_ptr<juce::TextButton> importButton_;
    std::unique_ptr<ZelPaginatorComponent> paginator_;
    std::unique_ptr<VyItemsList> list_;
    int queryId_ = 0;
    std::wstring savedListStatus_;
    // Retained while remembered.
    std::vector<ZelItem*> remembered_;
    bool postInitRegistered_ = false;

    JUCE_DECLARE_NON_COPYABLE(VyDAMMainComp)
};
