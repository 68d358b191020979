/*
 * Owns the rows of a JUCE table and paints them when the table asks. Each row maps column indices
 * to texts, and columns without a text are simply absent from the map. The table has the row
 * background painted, then the cells by column id, while selection changes go on to the listeners.
 * Changing the rows does not refresh the table; the caller does that.
 */
#include "ui/toolkit/VyTableListBoxModel.h"

#include "ui/toolkit/VyListRowBackground.h"
#include "ui/toolkit/detail/ListModelSupport.h"

VyTableListBoxModel::VyTableListBoxModel(juce::Component* parent) : parent_(parent)
{
}

VyTableListBoxModel::~VyTableListBoxModel() = default;

int VyTableListBoxModel::AddRow(const juce::String& firstCellText, int rowId, int rowValue, bool rowFlag)
{
    if (firstCellText.isEmpty() || rowId == 0)
        return -1;
    auto row = std::make_unique<Row>();
    // Counted before the append: with two rows stored, -1 becomes id 3. Ids are not checked for
    // duplicates.
    row->id = rowId == -1 ? rows_.size() + 1 : rowId;
    row->value = rowValue;
    row->flag = rowFlag;
    row->cells[0] = firstCellText;
    // The array takes over the row and deletes it in Clear or with the model.
    rows_.add(row.release());
    return rows_.size() - 1;
}

void VyTableListBoxModel::SetCellText(int rowIndex, int columnIndex, const juce::String& text)
{
    Row* row = GetRow(rowIndex);
    if (row == nullptr || text.isEmpty())
        return;
    // Adds or replaces the cell; since empty texts returned above, a cell cannot be blanked this
    // way.
    row->cells[columnIndex] = text;
}

VyTableListBoxModel::Row* VyTableListBoxModel::GetRow(int rowIndex) const
{
    return rows_[rowIndex]; // null outside the array
}

void VyTableListBoxModel::Clear()
{
    rows_.clear(true);
    rows_.minimiseStorageOverheads();
}

juce::TableListBox* VyTableListBoxModel::GetTableListBox() const
{
    return zel::toolkit::detail::FindComponent<juce::TableListBox>(
        parent_, [this](juce::TableListBox& table) { return table.getModel() == this; });
}

void VyTableListBoxModel::AddListener(VyTableListBoxModelListener* listener)
{
    if (listener != nullptr)
        listeners_.Add(listener);
}

void VyTableListBoxModel::RemoveListener(VyTableListBoxModelListener* listener)
{
    listeners_.Remove(listener);
}

int VyTableListBoxModel::getNumRows()
{
    return rows_.size();
}

void VyTableListBoxModel::paintRowBackground(juce::Graphics& g, int rowNumber, int width, int height,
                                             bool rowIsSelected)
{
    PaintRowBackground(g, GetTableListBox(), rowNumber, width, height, rowIsSelected, true);
}

void VyTableListBoxModel::paintCell(juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool)
{
    const Row* row = GetRow(rowNumber);
    if (row == nullptr)
        return;
    // Column id 1 reads key 0, the text given to AddRow; a column without a text draws nothing.
    const auto cell = row->cells.find(columnId - 1);
    if (cell == row->cells.end())
        return;
    g.drawText(cell->second, 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void VyTableListBoxModel::selectedRowsChanged(int lastRowSelected)
{
    listeners_.Call([this, lastRowSelected](VyTableListBoxModelListener& l) { l.RowSelected(lastRowSelected, this); });
}
