#include "ui/browser/display/ZelItemDisplayLibrary.h"

#include "ui/browser/menu/ZelMenuActionLibrary.h"

void ZelItemDisplayLibrary::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionLibrary>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayLibrary::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionLibrary>();
}

void ZelItemDisplayLibrary::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionLibrary>(commandId, items, modifiers);
}
