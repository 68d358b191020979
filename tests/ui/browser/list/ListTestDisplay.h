#pragma once
// An item display for list tests: columns of name and group, a settable mark colour.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/toolkit/VyModalService.h"

namespace list_test
{

/**
    Column 0 the item's name (natural order), column 1 its group (id / 100, after groupPrefix), column
    2 its id.
    Counts Compare calls and popup-menu requests (showing a one-command menu through the modal
    service when asked); records drops.
*/
class ListTestDisplay : public ZelItemDisplay
{
public:
    int GetColumnCount(int) const override { return 3; }
    juce::String GetColumnTitle(int column, int) const override { return "c" + juce::String(column); }
    int GetColumnWidth(int column, int) const override { return column == 0 ? 120 : 0; }
    juce::String GetCellText(ZelItem* item, int column) const override
    {
        if (!showText)
            return {};
        if (column == 0)
            return juce::String(item->GetName().c_str());
        if (column == 1)
            return groupPrefix + juce::String(item->GetId() / 100);
        return juce::String(item->GetId());
    }
    juce::Colour GetCellTextColour(ZelItem*, int) const override { return textColour; }
    juce::Colour GetCellMarkColour(ZelItem*, int column) const override
    {
        return column == markColumn ? markColour : juce::Colour();
    }
    int Compare(ZelItem* a, ZelItem* b, int column) const override
    {
        ++compareCalls;
        if (column == 0)
            return CompareItemTexts(juce::String(a->GetName().c_str()), juce::String(b->GetName().c_str()));
        if (column == 1)
            return CompareItemNumbers(a->GetId() / 100, b->GetId() / 100);
        if (column == 2)
            return CompareItemNumbers(a->GetId(), b->GetId());
        return 0;
    }
    bool CanReorder(int, const std::vector<ZelItem*>&) const override { return true; }
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override
    {
        ++menuCalls;
        menuItems = items;
        if (!menuWithModalService)
            return;
        juce::PopupMenu menu;
        menu.addItem(1045, "Rename");
        chosenCommand = GetModalService().ShowMenu(menu);
    }
    void ItemsDropped(VyItemsList&, const juce::DragAndDropTarget::SourceDetails&, const std::vector<ZelItem*>& moved,
                      ZelItem* before, ZelItem* after) override
    {
        droppedItems = moved;
        droppedBefore = before;
        droppedAfter = after;
        ++dropCalls;
        if (duringDrop)
            duringDrop();
    }

    // Run inside ItemsDropped, as a display's question to the user would let a refresh run.
    std::function<void()> duringDrop;
    juce::Colour textColour{0xff102030};
    juce::Colour markColour;
    bool showText = true;
    // Put before the group number in column 1.
    juce::String groupPrefix;
    int markColumn = 1;
    mutable int compareCalls = 0;
    int menuCalls = 0;
    bool menuWithModalService = false;
    int chosenCommand = 0;
    std::vector<ZelItem*> menuItems;
    int dropCalls = 0;
    std::vector<ZelItem*> droppedItems;
    ZelItem* droppedBefore = nullptr;
    ZelItem* droppedAfter = nullptr;
};

/** Stands the display in for the kind while it lives. */
class ScopedListDisplay
{
public:
    ScopedListDisplay(int kind, ZelItemDisplay& display) : kind_(kind) { SetItemDisplayOverride(kind, &display); }
    ~ScopedListDisplay() { SetItemDisplayOverride(kind_, nullptr); }
    ScopedListDisplay(const ScopedListDisplay&) = delete;
    ScopedListDisplay& operator=(const ScopedListDisplay&) = delete;

private:
    int kind_;
};

} // namespace list_test
