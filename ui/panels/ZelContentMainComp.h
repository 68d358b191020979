#pragma once
// The content palette's working area: the content view, the query's item list and the tag buttons.

#include "ui/browser/QuerySelectorCompListener.h"
#include "ui/browser/ZelComponentStatus.h"
#include "ui/browser/list/ZelItemsView.h"
#include "ui/panels/ContentView.h"
#include "ui/toolkit/VyPostInit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <string>

class KelXMLContent;
class QuerySelectorComp;
class ZelButtonIcon;
class ZelContentDocumentImpl;
class ZelItem;
class ZelXMLTreeViewItem;

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/**
    From top to bottom: the content view of the selected editorial item, a resizer bar, a query
    selector with the item list of the chosen query, and the buttons "Unmark", add and remove (all
    three start disabled). Turns the view's gestures into tagging, adding and deleting nodes, and
    every document operation into a call of the document interface that the palette hands it; the
    panel does nothing to the document without one. Keeps the chosen query and its parameter text as
    its status "QUERYDATA". Message thread only; not copyable.
*/
class ZelContentMainComp : public juce::Component,
                           public QuerySelectorCompListener,
                           public ZelItemsView::ZelItemsViewListener,
                           public ContentView::ContentViewListener,
                           public juce::Button::Listener,
                           public ZelComponentStatus,
                           public VyPostInit
{
public:
    /** The component ID is set before the panel's status is first loaded (the status key is built
        from it). */
    explicit ZelContentMainComp(const juce::String& componentId = {});
    ~ZelContentMainComp() override;

    /** Not owned; null detaches it. */
    void SetDocumentImpl(ZelContentDocumentImpl* documentImpl);
    ContentView& GetContentView();
    ZelItemsView& GetItemsView();
    QuerySelectorComp& GetQuerySelector();
    ZelButtonIcon& GetUnmarkButton();
    ZelButtonIcon& GetAddButton();
    ZelButtonIcon& GetRemoveButton();

    /** The selector's selected query is the content query (id 13). */
    bool IsContentQuerySelected() const;
    /** Chooses the selector's selected query again. */
    void RerunQuery();
    /** Sets the shown item again, which reloads its content; nothing without one. */
    void ReloadContent();
    /** Rebuilds the view's rows when it shows this content. */
    void ContentChanged(KelXMLContent* content);
    /** Refreshes the row of the node when the shown content has this type and object id. */
    void NodeChanged(int contentType, int objectId, int nodeId);
    /** Reloads the content when the shown item is the EI of that id. */
    void EiContentChanged(int eiId);
    /** False disables the button; true enables it only while the shown item is an editable EI with
        content, and otherwise leaves it as it is. */
    void SetAddEnabled(bool enabled);
    void SetRemoveEnabled(bool enabled);
    /** Clears the view's selection, sets "Unmark" and, for a tagged node of the shown content,
        selects and reveals its row. */
    void HighlightNode(bool hasTag, int contentType, int objectId, int nodeId, bool flag, bool editable);

    void resized() override;

    // QuerySelectorCompListener
    void QuerySelected(int queryId) override;
    void RefreshRequested(juce::ModifierKeys modifiers) override;

    // ZelItemsViewListener
    void ItemSelected(ZelItem* item) override;
    void ItemDoubleClicked(ZelItem* item) override;

    // ContentView::ContentViewListener
    void NodeNamePicked(ZelXMLTreeViewItem* row, const std::wstring& name, int modifiers) override;
    void DeleteRequested(ZelXMLTreeViewItem* row, int modifiers) override;
    void NodeClicked(ZelXMLTreeViewItem* row, int modifiers) override;
    void NodeDoubleClicked(ZelXMLTreeViewItem* row) override;
    void ItemActivated(ZelItem* item) override;
    void NodeContentEdited(ZelItem* item, ZelXMLTreeViewItem* row) override;

    // juce::Button::Listener
    void buttonClicked(juce::Button* button) override;

    // ZelComponentStatus
    std::wstring SaveStatus() override;
    void RestoreStatus(const std::wstring& text) override;

    // VyPostInit
    void PostInit() override;

private:
    void ClearPendingInsertion();
    void TagNode(ZelXMLTreeViewItem& row);
    void AddNode(ZelXMLTreeViewItem& row, const std::wstring& name, bool before, bool place);
    /** A new element of the name for the shown content, placed in the selection when asked; null
        (nothing left behind) when it cannot be made or placed. */
    XERCES_CPP_NAMESPACE::DOMElement* CreateNodeElement(const std::wstring& name, bool place);
    void DeleteNode(ZelXMLTreeViewItem& row, juce::ModifierKeys modifiers);
    void EnableUnmarkByPrivilege();
    void EnableWithEditableEi(juce::Button& button, bool enabled);

    juce::StretchableLayoutManager layout_;
    std::unique_ptr<ContentView> contentView_;
    std::unique_ptr<juce::StretchableLayoutResizerBar> resizerBar_;
    std::unique_ptr<QuerySelectorComp> querySelector_;
    std::unique_ptr<ZelItemsView> itemsView_;
    std::unique_ptr<ZelButtonIcon> trashButton_;
    std::unique_ptr<ZelButtonIcon> addButton_;
    std::unique_ptr<ZelButtonIcon> removeButton_;

    // The pending insertion: a plain click on a child row of this row inserts a new element of the
    // name before it. The row is only compared, never followed: rows may go meanwhile.
    ZelXMLTreeViewItem* pendingParent_ = nullptr;
    std::wstring pendingName_;
    ZelContentDocumentImpl* documentImpl_ = nullptr;
    ZelItem* selectedItem_ = nullptr; // not retained
    std::wstring queryParameters_;
    int selectedQueryId_ = 0;
    int itemsStatusRegistered_ = 0;
    bool postInitRegistered_ = false;

    JUCE_DECLARE_NON_COPYABLE(ZelContentMainComp)
};
