/*
 * Supplies the defaults: destruction, and a double-click handler that does nothing.
 */
#include "ui/browser/list/ZelItemsViewListener.h"

ZelItemsViewListener::~ZelItemsViewListener() = default;

void ZelItemsViewListener::ItemDoubleClicked(ZelItem*) {}
