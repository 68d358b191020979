/*
 * Adds layout entries to the item's nested list at field 21.
 */
#include "soap/Commands/SDInfoEI.h"

#include "soap/Commands/SDInfoEILayout.h"

void SDInfoEI::AddLayout(SDInfoEILayout& layout)
{
  AppendListRow(21, layout);
}
