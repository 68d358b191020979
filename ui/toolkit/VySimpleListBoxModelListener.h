#pragma once
// Hears selection, clicks and check changes of a VySimpleListBoxModel.

#include <juce_gui_basics/juce_gui_basics.h>

class VySimpleListBoxModel;

/** Notifications of a simple list model; all default to nothing. */
class VySimpleListBoxModelListener
{
public:
    virtual ~VySimpleListBoxModelListener() = default;

    virtual void RowSelected(int lastSelectedRow, VySimpleListBoxModel* model);
    virtual void RowClicked(int row, const juce::MouseEvent& event, VySimpleListBoxModel* model);
    virtual void RowDoubleClicked(int row, const juce::MouseEvent& event, VySimpleListBoxModel* model);
    /** The entry's flag already holds the new state. */
    virtual void RowCheckChanged(int row, bool checked, VySimpleListBoxModel* model);
};
