#include "ui/browser/display/ZelItemDisplayObjFunc.h"

#include "ui/browser/menu/ZelMenuActionObjFunc.h"

void ZelItemDisplayObjFunc::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionObjFunc>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayObjFunc::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionObjFunc>();
}

void ZelItemDisplayObjFunc::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionObjFunc>(commandId, items, modifiers);
}
