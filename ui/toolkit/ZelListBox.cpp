/*
 * Changes which keys a juce::ListBox consumes and passes its focus changes on to listeners. A key
 * that is not consumed goes on to the parent component, which is how Return leaves the list, while
 * Space reaches the base class in Return's place with its modifiers kept.
 */
#include "ui/toolkit/ZelListBox.h"

ZelListBox::ZelListBox(const juce::String& componentName, juce::ListBoxModel* model)
    : juce::ListBox(componentName, model)
{
}

ZelListBox::~ZelListBox() = default;

void ZelListBox::AddListener(ZelListBoxListener* listener)
{
    if (listener != nullptr)
        listeners_.Add(listener);
}

void ZelListBox::RemoveListener(ZelListBoxListener* listener)
{
    listeners_.Remove(listener);
}

bool ZelListBox::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::returnKey)
        return false;
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
        return juce::ListBox::keyPressed(juce::KeyPress(juce::KeyPress::returnKey, key.getModifiers(), 0));
    return juce::ListBox::keyPressed(key);
}

bool ZelListBox::keyStateChanged(bool isKeyDown)
{
    // The base class would claim a held Return here, even though keyPressed has let it go.
    if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::returnKey))
        return false;
    return juce::ListBox::keyStateChanged(isKeyDown);
}

void ZelListBox::focusGained(FocusChangeType cause)
{
    listeners_.Call([this, cause](ZelListBoxListener& l) { l.FocusGained(cause, this); });
}

void ZelListBox::focusLost(FocusChangeType cause)
{
    listeners_.Call([this, cause](ZelListBoxListener& l) { l.FocusLost(cause, this); });
}

void ZelListBox::focusOfChildComponentChanged(FocusChangeType)
{
    const juce::SparseSet<int> selected = getSelectedRows();
    // The set is indexed by selected row, not by range: with rows 2 to 4 and 7 selected, index 3
    // gives row 7.
    for (int index = 0; index < selected.size(); ++index)
        repaintRow(selected[index]);
}
