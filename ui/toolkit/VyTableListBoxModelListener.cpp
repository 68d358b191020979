/*
 * Supplies the empty default handler, so overriding it is optional.
 */
#include "ui/toolkit/VyTableListBoxModelListener.h"

void VyTableListBoxModelListener::RowSelected(int, VyTableListBoxModel*)
{
}
