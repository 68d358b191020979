#include "ui/browser/display/ZelItemDisplayPublication.h"

#include "ui/browser/menu/ZelMenuActionPublications.h"

void ZelItemDisplayPublication::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionPublications>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayPublication::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionPublications>();
}

void ZelItemDisplayPublication::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionPublications>(commandId, items, modifiers);
}
