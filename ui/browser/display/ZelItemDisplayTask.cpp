#include "ui/browser/display/ZelItemDisplayTask.h"

#include "ui/browser/menu/ZelMenuActionTask.h"

void ZelItemDisplayTask::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionTask>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayTask::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionTask>();
}

void ZelItemDisplayTask::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionTask>(commandId, items, modifiers);
}
