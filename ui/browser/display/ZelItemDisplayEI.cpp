#include "ui/browser/display/ZelItemDisplayEI.h"

#include "ui/browser/menu/ZelMenuActionEI.h"

void ZelItemDisplayEI::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionEI>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayEI::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionEI>();
}

void ZelItemDisplayEI::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionEI>(commandId, items, modifiers);
}
