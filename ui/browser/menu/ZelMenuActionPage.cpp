/*
 * Has no commands: filling and executing both do nothing.
 */
#include "ui/browser/menu/ZelMenuActionPage.h"

void ZelMenuActionPage::Execute(int, const std::vector<ZelItem*>&)
{
}

void ZelMenuActionPage::FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu&)
{
}
