/*
 * Converts a page position to its side code before storing it.
 */
#include "soap/Commands/SDInfoPages.h"

#include "soap/Commands/detail/PageSide.h"

void SDInfoPages::SetPageSide(int position)
{
  SetInt(17, PageSideCode(position));
}
