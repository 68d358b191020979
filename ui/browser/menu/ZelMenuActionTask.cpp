/*
 * Neither override touches its arguments, so the menu gains nothing.
 */
#include "ui/browser/menu/ZelMenuActionTask.h"

void ZelMenuActionTask::Execute(int, const std::vector<ZelItem*>&)
{
}

void ZelMenuActionTask::FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu&)
{
}
