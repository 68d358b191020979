#include "ui/browser/display/ZelItemDisplayInstPub.h"

#include "ui/browser/menu/ZelMenuActionInstPub.h"

void ZelItemDisplayInstPub::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionInstPub>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayInstPub::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionInstPub>();
}

void ZelItemDisplayInstPub::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionInstPub>(commandId, items, modifiers);
}
