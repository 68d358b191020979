#include "ui/browser/display/ZelItemDisplayAd.h"

#include "ui/browser/menu/ZelMenuActionPublicity.h"

void ZelItemDisplayAd::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionPublicity>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayAd::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionPublicity>();
}

void ZelItemDisplayAd::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionPublicity>(commandId, items, modifiers);
}
