/*
 * Leaves the menu untouched and does nothing for any command.
 */
#include "ui/browser/menu/ZelMenuActionInstPub.h"

void ZelMenuActionInstPub::Execute(int, const std::vector<ZelItem*>&)
{
}

void ZelMenuActionInstPub::FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu&)
{
}
