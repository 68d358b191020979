#include "ui/browser/display/ZelItemDisplayDocument.h"

#include "ui/browser/menu/ZelMenuActionDocument.h"

void ZelItemDisplayDocument::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionDocument>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayDocument::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionDocument>();
}

void ZelItemDisplayDocument::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionDocument>(commandId, items, modifiers);
}
