/*
 * Both overrides do nothing, so FillMenu adds no entries.
 */
#include "ui/browser/menu/ZelMenuActionPublications.h"

void ZelMenuActionPublications::Execute(int, const std::vector<ZelItem*>&)
{
}

void ZelMenuActionPublications::FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu&)
{
}
