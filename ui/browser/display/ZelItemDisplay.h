#pragma once
// The presentation strategy of one item kind in the item browser, and its look-up by kind.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/browser/ZelItem.h"

class VyItemsList;
class ZelMenuAction;

/**
    What the items list, the item sorter and the thumbnail view ask of an item kind: columns, cell
    texts and colours, comparisons, icons, drag and drop and the popup menu. The base answers for
    kinds without a display of their own (no columns, no menu). One static instance per class lives
    while the plug-in is loaded (ItemKindDisplays); callers never own, free or cache a display and
    look it up each time with GetItemDisplay.

    Per-item operations of a kind check the item's kind first: an item of another kind gets the
    empty answer (Compare answers 0 when either item is of another kind). Weak-referenceable;
    destruction clears the weak references. Message thread only. Not copyable.
*/
class ZelItemDisplay
{
public:
    ZelItemDisplay() = default;
    virtual ~ZelItemDisplay();

    ZelItemDisplay(const ZelItemDisplay&) = delete;
    ZelItemDisplay& operator=(const ZelItemDisplay&) = delete;

    virtual int GetColumnCount(int ceId) const;
    virtual juce::Font GetCellFont(ZelItem* item, int column) const;
    /** Transparent black: no mark. */
    virtual juce::Colour GetCellMarkColour(ZelItem* item, int column) const;
    /** The default look and feel's default text colour. */
    virtual juce::Colour GetCellTextColour(ZelItem* item, int column) const;
    virtual juce::String GetCellText(ZelItem* item, int column) const;
    virtual int ColumnIdToIndex(int columnId) const;
    /** A JuceIcons path; the kind-0 icon for the base. */
    virtual const juce::Path& GetIcon(ZelItem* item) const;
    virtual juce::String GetColumnTitle(int column, int ceId) const;
    /** Negative, 0 or positive; 0 when either item is not of the display's kind. */
    virtual int Compare(ZelItem* a, ZelItem* b, int column) const;
    /** The item's text that Compare orders the column by in natural order (CompareItemTexts), when
        the column compares two items of the display's kind by that text alone; null for other
        columns and for an item of another kind. Null in the base. The sorter reads it once per item
        instead of comparing through the items. */
    virtual const std::wstring* GetSortText(ZelItem* item, int column) const;
    /** Pixels; 0 keeps the list's default width. */
    virtual int GetColumnWidth(int column, int ceId) const;
    /** The file of the item's thumbnail or preview picture; empty when it has none (the base). The
        picture comes from outside: the caller decodes it off the message thread (VyPictureLoad). */
    virtual std::wstring GetThumbnailFile(ZelItem* item) const;
    virtual std::wstring GetPreviewFile(ZelItem* item) const;
    /** Empty: nothing to drag. */
    virtual juce::String GetDragDescription(VyItemsList& list) const;
    virtual bool IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details,
                                    VyItemsList& target) const;
    virtual void ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                              const std::vector<ZelItem*>& movedItems, ZelItem* before, ZelItem* after);
    virtual void PaintProgress(ZelItem* item, juce::Graphics& g, int x, int y, int width, int height) const;
    virtual bool HasProgress() const;
    virtual bool HandleKeyPress(VyItemsList& list, const juce::KeyPress& key);
    virtual void HandleKeyState(VyItemsList& list, const juce::KeyPress& key);
    /** Builds the kind's menu for the items, shows it when it is not empty and runs the choice. */
    virtual void ShowPopupMenu(const std::vector<ZelItem*>& items);
    /** A new action of the kind's menu-action class; null for kinds without one. */
    virtual std::unique_ptr<ZelMenuAction> CreateMenuAction() const;
    virtual int GetPreferredColumn() const;
    virtual bool GetPreferredColumnFlag() const;
    virtual bool CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const;
    virtual void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers);

    /** Nothing for command 0; else ExecuteMenuCommand with the current modifier keys. */
    void RunMenuCommand(int commandId, const std::vector<ZelItem*>& items);

protected:
    /** The popup sequence with the action: it fills an empty menu; a non-empty menu is shown through
        the modal service and the chosen id goes to RunMenuCommand. An empty menu is never shown. */
    void ShowActionMenu(ZelMenuAction& fillAction, const std::vector<ZelItem*>& items);
    /** Hands the modifier flags to the fresh action and executes the command on the items. */
    static void ExecuteWithAction(ZelMenuAction& action, int commandId, const std::vector<ZelItem*>& items,
                                  juce::ModifierKeys modifiers);

    /** ShowActionMenu with a local action of the class. */
    template <typename Action>
    void ShowMenuOf(const std::vector<ZelItem*>& items)
    {
        Action action;
        ShowActionMenu(action, items);
    }
    /** ExecuteWithAction with a fresh local action of the class. */
    template <typename Action>
    static void ExecuteWith(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers)
    {
        Action action;
        ExecuteWithAction(action, commandId, items, modifiers);
    }

    /** The stage-distribution bar (ZelStageBar) of an item's page-stage counts in the box, with the
        page stages of the configuration unit as ZelCEManager knows them. */
    static void PaintStageBar(int ceId, const std::vector<ZelItem::PageStageInfo>& stages, juce::Graphics& g,
                              int x, int y, int width, int height);

    /** GetSortText for kinds whose column 0 compares the names: the item's name in column 0 when
        the item is of the class, else null. */
    template <typename Item>
    static const std::wstring* NameSortText(ZelItem* item, int column)
    {
        return column == 0 && dynamic_cast<const Item*>(item) != nullptr ? &item->GetName() : nullptr;
    }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE(ZelItemDisplay)
};
