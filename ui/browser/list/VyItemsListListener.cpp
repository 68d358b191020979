/*
 * Anchors the listener's destructor and its two empty notification bodies.
 */
#include "ui/browser/list/VyItemsListListener.h"

VyItemsListListener::~VyItemsListListener() = default;

void VyItemsListListener::SelectionChanged(ZelItem*) {}

void VyItemsListListener::ItemDoubleClicked(ZelItem*) {}
