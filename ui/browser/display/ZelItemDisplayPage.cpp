#include "ui/browser/display/ZelItemDisplayPage.h"

#include "ui/browser/menu/ZelMenuActionPage.h"

void ZelItemDisplayPage::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionPage>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayPage::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionPage>();
}

void ZelItemDisplayPage::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionPage>(commandId, items, modifiers);
}
