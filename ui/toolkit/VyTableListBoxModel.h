#pragma once
// A table model that keeps its rows of cell texts itself.

#include "ui/toolkit/VyTableListBoxModelListener.h"

#include "ui/toolkit/detail/OrderedListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/**
    The model of a juce::TableListBox whose rows live here: each row has an id, a value and a flag
    for its owner (the model never reads them) and a text per zero-based column index. Rows are
    painted in the program's row colours (12 selected, 13 odd, 14 even, looked up on the table) and
    cells as one line of text. The model finds its table afresh under the parent component on every
    paint, so a table that is recreated never leaves it pointing at a deleted one. Listeners are not
    owned; null and repeated ones are ignored, and one removed during a notification is skipped.
    Message thread only.
*/
class VyTableListBoxModel : public juce::TableListBoxModel
{
public:
    /** A row of the model. */
    struct Row
    {
        int id = 0;
        int value = 0;
        bool flag = false;
        std::map<int, juce::String> cells; // column index (column id - 1) to text
    };

    /** The parent is not owned; the table is searched under it (itself included). */
    explicit VyTableListBoxModel(juce::Component* parent);
    ~VyTableListBoxModel() override;

    /** Appends a row with the text in column 0 and returns its index; -1 (and no row) for an
        empty text or id 0. Id -1 stands for the row count + 1. */
    int AddRow(const juce::String& firstCellText, int rowId, int rowValue, bool rowFlag);
    /** Sets one cell; an empty text or a row outside the rows does nothing. */
    void SetCellText(int rowIndex, int columnIndex, const juce::String& text);
    /** The row, or null outside 0..count-1. */
    Row* GetRow(int rowIndex) const;
    void Clear();
    /** The table whose model this is, under the parent; null when there is none. */
    juce::TableListBox* GetTableListBox() const;

    void AddListener(VyTableListBoxModelListener* listener);
    void RemoveListener(VyTableListBoxModelListener* listener);

    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell(juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged(int lastRowSelected) override;

private:
    juce::OwnedArray<Row> rows_;
    zel::toolkit::detail::OrderedListeners<VyTableListBoxModelListener> listeners_;
    juce::Component* parent_;
};
