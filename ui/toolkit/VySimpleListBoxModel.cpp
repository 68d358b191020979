/*
 * Keeps text entries in memory and serves them to a JUCE list box by row index. The list box asks
 * for the row count and has rows painted one at a time; painting reads the entry, lays the
 * background and draws the tick and text over it. Clicks and selection changes go from the list
 * box to the registered listeners, along with this model. Nothing here refreshes the list box, so
 * a caller that adds, clears or checks entries does that itself.
 */
#include "ui/toolkit/VySimpleListBoxModel.h"

#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/VyListRowBackground.h"
#include "ui/toolkit/detail/ListModelSupport.h"

VySimpleListBoxModel::VySimpleListBoxModel(bool showChecks, bool highlightSelection)
    : showChecks_(showChecks), highlightSelection_(highlightSelection)
{
}

VySimpleListBoxModel::~VySimpleListBoxModel() = default;

void VySimpleListBoxModel::SetParentComponent(juce::Component* parent)
{
    // A list box found earlier stays cached; the new parent counts from the next search.
    parent_ = parent;
}

void VySimpleListBoxModel::AddItem(const juce::String& text, int id, int key, bool checked)
{
    if (text.isEmpty() || id == 0)
        return;
    // Each entry has its own allocation, so pointers from GetItem and FindItem stay valid when the
    // vector grows; Clear ends them.
    entries_.push_back(std::make_unique<Entry>(Entry{text.toWideCharPointer(), id, key, checked}));
}

VySimpleListBoxModel::Entry* VySimpleListBoxModel::GetItem(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return nullptr;
    return entries_[static_cast<std::size_t>(index)].get();
}

std::wstring VySimpleListBoxModel::GetItemText(int index) const
{
    const Entry* entry = GetItem(index);
    return entry != nullptr ? entry->text : std::wstring();
}

bool VySimpleListBoxModel::IsItemChecked(int index, int* id) const
{
    const Entry* entry = GetItem(index);
    if (entry == nullptr)
        return false;
    // The id is written for unchecked entries too, so false alone does not tell an unchecked entry
    // from a bad index.
    if (id != nullptr)
        *id = entry->id;
    return entry->checked;
}

void VySimpleListBoxModel::SetItemChecked(int index, bool checked)
{
    if (Entry* entry = GetItem(index))
        entry->checked = checked;
}

VySimpleListBoxModel::Entry* VySimpleListBoxModel::FindItem(int id, int key, int* position) const
{
    int index = 0;
    for (const auto& entry : entries_)
    {
        if (entry->id == id && entry->key == key)
        {
            if (position != nullptr)
                *position = index;
            return entry.get();
        }
        ++index;
    }
    // With three entries and no match the position becomes 3, one past the last row; test the
    // returned pointer before using it as a row.
    if (position != nullptr)
        *position = index;
    return nullptr;
}

VySimpleListBoxModel::Entry* VySimpleListBoxModel::SetItemCheckedById(bool checked, int id, int key)
{
    Entry* entry = FindItem(id, key);
    if (entry != nullptr)
        entry->checked = checked;
    return entry;
}

void VySimpleListBoxModel::Clear()
{
    entries_.clear();
}

juce::ListBox* VySimpleListBoxModel::GetListBox()
{
    // The safe pointer reads null once the list box is deleted, which starts a new search. A
    // search that finds nothing is repeated at the next call.
    if (listBox_ == nullptr)
    {
        listBox_ = zel::toolkit::detail::FindComponent<juce::ListBox>(
            parent_, [this](juce::ListBox& box) { return box.getModel() == this; });
    }
    return listBox_.getComponent();
}

bool VySimpleListBoxModel::ListBoxHasFocus(bool includeChildren)
{
    juce::ListBox* box = GetListBox();
    return box != nullptr && box->hasKeyboardFocus(includeChildren);
}

void VySimpleListBoxModel::AddListener(VySimpleListBoxModelListener* listener)
{
    if (listener != nullptr)
        listeners_.Add(listener);
}

void VySimpleListBoxModel::RemoveListener(VySimpleListBoxModelListener* listener)
{
    listeners_.Remove(listener);
}

int VySimpleListBoxModel::getNumRows()
{
    return static_cast<int>(entries_.size());
}

void VySimpleListBoxModel::PaintBackground(juce::Graphics& g, int rowNumber, int width, int height,
                                           bool rowIsSelected)
{
    PaintRowBackground(g, GetListBox(), rowNumber, width, height, rowIsSelected,
                                             highlightSelection_);
}

void VySimpleListBoxModel::paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height,
                                            bool rowIsSelected)
{
    const Entry* entry = GetItem(rowNumber);
    if (entry == nullptr)
        return;
    // With ticks the text starts at 20 pixels in unchecked rows as well, so all texts line up;
    // without them a row 22 high starts its text at 5.
    const int textStart = showChecks_ ? 20 : height / 4;
    PaintBackground(g, rowNumber, width, height, rowIsSelected);
    // Without a list box the text keeps the colour the graphics context already holds.
    if (juce::ListBox* box = GetListBox())
        g.setColour(box->findColour(ZelLookAndFeel::DefaultTextColourId, false));
    const float fontHeight = 0.7f * static_cast<float>(height);
    g.setFont(g.getCurrentFont().withHeight(fontHeight));
    if (showChecks_ && entry->checked)
    {
        const juce::Path tick = juce::LookAndFeel::getDefaultLookAndFeel().getTickShape(1.1f);
        // For a row 20 high the font height is 14 and the tick's box runs from x 2 to 18 and y 3
        // to 17, two pixels short of the text; the tick keeps its proportions inside it.
        const juce::Rectangle<float> box(2.0f, static_cast<float>(height) / 2.0f - fontHeight / 2.0f,
                                         static_cast<float>(textStart - 4), fontHeight);
        g.fillPath(tick, tick.getTransformToScaleToFit(box, true));
    }
    g.drawText(juce::String(entry->text.c_str()), textStart, 0, width - textStart, height,
               juce::Justification::centredLeft, true);
}

void VySimpleListBoxModel::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    listeners_.Call([this, row, &event](VySimpleListBoxModelListener& l) { l.RowClicked(row, event, this); });
}

void VySimpleListBoxModel::listBoxItemDoubleClicked(int row, const juce::MouseEvent& event)
{
    listeners_.Call([this, row, &event](VySimpleListBoxModelListener& l) { l.RowDoubleClicked(row, event, this); });
}

void VySimpleListBoxModel::selectedRowsChanged(int lastRowSelected)
{
    // JUCE may pass -1 when no row is selected; it goes on unchanged, and GetItem answers it with
    // null.
    listeners_.Call([this, lastRowSelected](VySimpleListBoxModelListener& l) { l.RowSelected(lastRowSelected, this); });
}

// The way for derived classes to change a flag and report it; SetItemChecked and
// SetItemCheckedById tell no listener. A row outside the entries changes nothing but is still
// reported.
void VySimpleListBoxModel::CheckChanged(int row, bool checked)
{
    SetItemChecked(row, checked);
    listeners_.Call([this, row, checked](VySimpleListBoxModelListener& l) { l.RowCheckChanged(row, checked, this); });
}
