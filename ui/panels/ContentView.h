#pragma once
// The content XML of one server item as a tree of element rows, with its schema's names and attributes.

#include "commonclient/Content/SchemaModel.h"
#include "ui/panels/ZelContentClipboard.h"
#include "ui/properties/ZelPropertyPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <string>
#include <vector>

class KelXMLContent;
class ZelContentViewTopComponent;
class ZelItem;
class ZelProperty;
class ZelXMLTreeViewItem;

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/**
    Shows the content of one item (from the model plug-in's content manager on the session
    workspace) as a tree of rows, the element names the schema allows below the selected row and a
    property panel with the selected element's attributes. Copies, cuts and pastes subtrees, edits a
    node's text and reports every gesture that needs document work or a confirmation to its
    listeners; it does no document work itself.

    The view holds one reference of the shown content and deletes every row before it releases it
    (on SetItem, Rebuild and destruction); the clipboard is emptied whenever rows go. The item is
    not retained. Every key pressed in the tree is taken. Message thread only; not copyable.
*/
class ContentView : public juce::Component,
                    public juce::ListBoxModel,
                    public juce::KeyListener,
                    public ZelPropertyPanel::Listener
{
public:
    /** Told of the view's gestures; every operation does nothing by default. Modifiers are the
        widget toolkit's modifier flags (2 Ctrl, 4 Alt). */
    class ContentViewListener
    {
    public:
        virtual ~ContentViewListener() = default;
        /** A name of the allowed-names list was clicked; row is the selected tree row or null. */
        virtual void NodeNamePicked(ZelXMLTreeViewItem* row, const std::wstring& name, int modifiers) {}
        /** Delete or Backspace in the tree; row is the selected row or null. */
        virtual void DeleteRequested(ZelXMLTreeViewItem* row, int modifiers) {}
        /** The selected row was clicked with the left button. */
        virtual void NodeClicked(ZelXMLTreeViewItem* row, int modifiers) {}
        /** A row was double-clicked with the left button; row is the selected row. */
        virtual void NodeDoubleClicked(ZelXMLTreeViewItem* row) {}
        /** A mouse button was released over the tree; item is the shown item (may be null). */
        virtual void ItemActivated(ZelItem* item) {}
        /** The row's text was changed with the edit dialog. */
        virtual void NodeContentEdited(ZelItem* item, ZelXMLTreeViewItem* row) {}
    };

    /** Entries of the row menu. */
    enum MenuEntry
    {
        kMenuEdit = 1,
        kMenuCut = 2,
        kMenuCopy = 3,
        kMenuPaste = 4,
        kMenuPasteBefore = 5
    };

    ContentView();
    ~ContentView() override;

    /** Not owned; a listener already added is not added again. */
    void AddListener(ContentViewListener* listener);
    void RemoveListener(ContentViewListener* listener);

    /** Shows the item's content (null shows nothing); loads it again when it is the same item. */
    void SetItem(ZelItem* item);
    ZelItem* GetItem() const;
    /** The shown content, or null; the view keeps its reference. */
    KelXMLContent* GetContent() const;
    /** Deletes every row, empties the clipboard, the names and the panel, and makes the root row. */
    void Rebuild();
    /** The existing row with that node id recomputes its summary; nothing without one. */
    void RefreshNode(int nodeId);
    /** Opens the ancestors of the existing row with that node id, selects it and scrolls to it;
        false when no existing row has it. */
    bool SelectNodeById(int nodeId);
    /** Finishes a pending attribute edit and clears the tree's selection. */
    void ClearSelection();
    /** Adds a row for a new element at the end of the parent row, or before the given row of it; with
        select, selects it and scrolls to it. Returns the row (owned by the parent row). */
    ZelXMLTreeViewItem* AddNodeRow(XERCES_CPP_NAMESPACE::DOMElement* element, ZelXMLTreeViewItem* parent,
                                   ZelXMLTreeViewItem* before, bool select);
    /** Removes and deletes the row; its parent row becomes selected. Not the root. */
    void RemoveNodeRow(ZelXMLTreeViewItem* row);
    /** The shown item is an EI whose server-record value at position 34 is not 0. */
    bool IsEditableEi() const;
    /** The shown item is an EI whose server-record value at position 12 is not 0. */
    bool HasEiContent() const;

    /** Shows the allowed names and attributes of the row; null empties both. Called by the rows
        when their selection changes. */
    void ShowNodeProperties(ZelXMLTreeViewItem* row);
    /** Asks for the row's text in the node-content dialog and, on OK, replaces its children. */
    void EditNodeContent(ZelXMLTreeViewItem* row);

    ZelXMLTreeViewItem* GetRootRow() const;
    /** The first selected row, or null. */
    ZelXMLTreeViewItem* GetSelectedRow() const;
    /** The row whose attributes the panel shows, or null. */
    ZelXMLTreeViewItem* GetPropertiesRow() const;
    const std::vector<std::wstring>& GetAllowedNames() const;
    const ZelContentClipboard& GetClipboard() const;
    const SchemaModel& GetSchemaModel() const;
    juce::Label& GetSchemaLabel();
    ZelContentViewTopComponent& GetTopComponent();
    juce::TreeView& GetTree();
    juce::ListBox& GetNamesList();
    ZelPropertyPanel& GetPropertyPanel();

    /** The row menu as shown for the row (entries enabled by their rules). */
    juce::PopupMenu BuildRowMenu(ZelXMLTreeViewItem* row) const;

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;

    void PropertyChanged(ZelProperty& property) override;

private:
    void SetContent(KelXMLContent* content);
    void DeleteRows();
    void RunMenuEntry(int entry, ZelXMLTreeViewItem* row);
    bool TakeIntoClipboard(bool cut);
    bool Paste(bool before);
    bool IsEventOverTree(const juce::MouseEvent& event) const;
    ZelXMLTreeViewItem* FindExistingRow(int nodeId) const;
    bool IsStillInTree(const ZelXMLTreeViewItem* row) const;
    int GetItemRecordValue(int position) const;

    juce::StretchableLayoutManager layout_;
    std::unique_ptr<juce::Label> schemaLabel_;
    std::unique_ptr<ZelContentViewTopComponent> top_;
    std::unique_ptr<juce::StretchableLayoutResizerBar> bar_;
    std::unique_ptr<ZelPropertyPanel> properties_;
    ZelItem* item_ = nullptr;
    KelXMLContent* content_ = nullptr;
    SchemaModel schema_;
    std::unique_ptr<ZelXMLTreeViewItem> root_;
    std::vector<std::wstring> allowedNames_;
    std::vector<ContentViewListener*> listeners_;
    ZelXMLTreeViewItem* propertiesRow_ = nullptr;
    ZelContentClipboard clipboard_;

    JUCE_DECLARE_NON_COPYABLE(ContentView)
};
