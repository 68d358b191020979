/*
 * Gives each notification an empty body, so a listener overrides just the events it needs.
 */
#include "ui/toolkit/VySimpleListBoxModelListener.h"

void VySimpleListBoxModelListener::RowSelected(int, VySimpleListBoxModel*)
{
}

void VySimpleListBoxModelListener::RowClicked(int, const juce::MouseEvent&, VySimpleListBoxModel*)
{
}

void VySimpleListBoxModelListener::RowDoubleClicked(int, const juce::MouseEvent&, VySimpleListBoxModel*)
{
}

void VySimpleListBoxModelListener::RowCheckChanged(int, bool, VySimpleListBoxModel*)
{
}
