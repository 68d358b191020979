/*
 * Both overrides are empty; a command id has no effect.
 */
#include "ui/browser/menu/ZelMenuActionPublicity.h"

void ZelMenuActionPublicity::Execute(int, const std::vector<ZelItem*>&)
{
}

void ZelMenuActionPublicity::FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu&)
{
}
