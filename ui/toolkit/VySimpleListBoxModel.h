#pragma once
// A list model over text entries, optionally with a tick before checked ones.

#include "ui/toolkit/VySimpleListBoxModelListener.h"

#include "ui/toolkit/detail/OrderedListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

/**
    The model of a juce::ListBox over entries of a text, an id, a second number (key) and a checked
    flag. With show checks it draws a tick before checked entries; with highlight selection it
    paints selected rows in colour 12 (dimmed without focus). It finds its list box under the parent
    component and keeps it while it lives (a recreated list box is found again). Listeners are not
    owned; null and repeated ones are ignored, and one removed during a notification is skipped.
    Message thread only.
*/
class VySimpleListBoxModel : public juce::ListBoxModel
{
public:
    struct Entry
    {
        std::wstring text;
        int id = 0;
        int key = 0;
        bool checked = false;
    };

    VySimpleListBoxModel(bool showChecks, bool highlightSelection);
    ~VySimpleListBoxModel() override;

    /** The component under which (itself included) the list box is searched. Not owned. */
    void SetParentComponent(juce::Component* parent);

    /** Appends an entry; an empty text or id 0 adds nothing. Duplicates are allowed. */
    void AddItem(const juce::String& text, int id, int key, bool checked);
    /** The entry, or null outside the entries. */
    Entry* GetItem(int index) const;
    /** A copy of the entry's text; empty outside the entries. */
    std::wstring GetItemText(int index) const;
    /** The entry's flag, its id written through the pointer when given; false and nothing written
        outside the entries. */
    bool IsItemChecked(int index, int* id = nullptr) const;
    void SetItemChecked(int index, bool checked);
    /** The first entry with both numbers; null without one. The position receives the number of
        entries before it (the entry count when none matches). */
    Entry* FindItem(int id, int key, int* position = nullptr) const;
    /** Sets the flag of FindItem's entry and returns it; null without one. */
    Entry* SetItemCheckedById(bool checked, int id, int key);
    void Clear();

    /** The list box whose model this is; null when there is none. */
    juce::ListBox* GetListBox();
    /** Whether the list box (or, with children, anything in it) has the keyboard focus. */
    bool ListBoxHasFocus(bool includeChildren);

    void AddListener(VySimpleListBoxModelListener* listener);
    void RemoveListener(VySimpleListBoxModelListener* listener);

    int getNumRows() override;
    void paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent& event) override;
    void selectedRowsChanged(int lastRowSelected) override;

protected:
    /** Sets the flag, then tells the listeners (RowCheckChanged). */
    void CheckChanged(int row, bool checked);
    /** The shared row background (nothing without a list box). */
    void PaintBackground(juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected);

private:
    std::vector<std::unique_ptr<Entry>> entries_;
    juce::Component::SafePointer<juce::ListBox> listBox_;
    zel::toolkit::detail::OrderedListeners<VySimpleListBoxModelListener> listeners_;
    bool showChecks_;
    bool highlightSelection_;
    juce::Component* parent_ = nullptr;
};
