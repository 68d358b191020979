#pragma once
// The popup-menu action of pages (kind 5).

#include "ui/browser/menu/ZelMenuAction.h"

/** Pages have no popup-menu commands: the menu stays empty and is never shown. */
class ZelMenuActionPage final : public ZelMenuAction
{
public:
    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;
};
