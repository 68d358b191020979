#pragma once
// The popup-menu action of editorial items (kind 6): rename.

#include "ui/browser/menu/ZelMenuAction.h"

/**
    One entry, 1053 "Rename", enabled for exactly one selected item that CanRename. Renaming asks for
    the new name and sets the server's "Ei.ItemName" property; the update group renames the cached
    item.
*/
class ZelMenuActionEI final : public ZelMenuAction
{
public:
    static constexpr int kRename = 1053;

    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;

    /** True when there is a front document and every item (at least one) is an editorial item whose
        content and layout are both checked out into it. */
    static bool CanRename(const std::vector<ZelItem*>& items);
    /** Asks for the first item's new name and sends it; Cancel sends nothing. */
    static void RenameEi(const std::vector<ZelItem*>& items);
};
