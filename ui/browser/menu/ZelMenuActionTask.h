#pragma once
// The popup-menu action of tasks (kind 12).

#include "ui/browser/menu/ZelMenuAction.h"

/** Tasks have no popup-menu commands: the menu stays empty and is never shown. */
class ZelMenuActionTask final : public ZelMenuAction
{
public:
    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;
};
