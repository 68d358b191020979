#include "ui/browser/display/ZelItemDisplayInstGroup.h"

#include "ui/browser/menu/ZelMenuActionGroupInst.h"

void ZelItemDisplayInstGroup::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionGroupInst>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayInstGroup::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionGroupInst>();
}

void ZelItemDisplayInstGroup::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionGroupInst>(commandId, items, modifiers);
}
