/*
 * Adds no menu entries and ignores every command id.
 */
#include "ui/browser/menu/ZelMenuActionGroupInst.h"

void ZelMenuActionGroupInst::Execute(int, const std::vector<ZelItem*>&)
{
}

void ZelMenuActionGroupInst::FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu&)
{
}
