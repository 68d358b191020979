#pragma once
// Told by a QuerySelectorComp what the user chose.

#include <juce_gui_basics/juce_gui_basics.h>

/** Listener of QuerySelectorComp; called synchronously on the message thread. */
class QuerySelectorCompListener
{
public:
    virtual ~QuerySelectorCompListener();

    /** The user chose another query (never 0). */
    virtual void QuerySelected(int queryId) = 0;
    /** The refresh button was clicked with these modifier keys. */
    virtual void RefreshRequested(juce::ModifierKeys modifiers) = 0;
};
