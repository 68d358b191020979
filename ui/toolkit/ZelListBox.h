#pragma once
// The program's list box: Return goes to the dialog, the space bar activates the selected row.

#include "ui/toolkit/ZelListBoxListener.h"
#include "ui/toolkit/detail/OrderedListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A juce::ListBox that leaves Return to the enclosing dialog (keyPressed answers false, and
    keyStateChanged answers false while Return is held, so the dialog's default button fires) and
    treats Space as the list box's Return: the model's returnKeyPressed for the last selected row.
    It tells its listeners when it gains or loses the focus, and repaints its selected rows when the
    focus moves among its children (the program's models dim selected rows without focus).
    Listeners are not owned; null and repeated ones are ignored. Message thread only.
*/
class ZelListBox : public juce::ListBox
{
public:
    /** The model is not owned. */
    ZelListBox(const juce::String& componentName, juce::ListBoxModel* model);
    ~ZelListBox() override;

    void AddListener(ZelListBoxListener* listener);
    void RemoveListener(ZelListBoxListener* listener);

    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;

private:
    zel::toolkit::detail::OrderedListeners<ZelListBoxListener> listeners_;
};
