/*
 * Contributes no entries and carries out no command.
 */
#include "ui/browser/menu/ZelMenuActionObjFunc.h"

void ZelMenuActionObjFunc::Execute(int, const std::vector<ZelItem*>&)
{
}

void ZelMenuActionObjFunc::FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu&)
{
}
