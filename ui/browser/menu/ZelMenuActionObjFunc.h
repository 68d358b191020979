#pragma once
// The popup-menu action of function objects (kind 4).

#include "ui/browser/menu/ZelMenuAction.h"

/** Function objects have no popup-menu commands: the menu stays empty and is never shown. */
class ZelMenuActionObjFunc final : public ZelMenuAction
{
public:
    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;
};
