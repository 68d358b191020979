/*
 * Shows the presets in a sortable two-column table with buttons to add, edit and leave. The dialog
 * is the table's own model for JUCE and answers its callbacks from model_, which holds the rows
 * and decides which buttons apply. After the rows change, the table has to be told to read them
 * again, and after a reload through a button the button states are worked out anew. Layout is done
 * in resized(), which the constructor triggers by setting the size.
 */
#include "ui/shell/VyPresetsDialog.h"

#include "ui/toolkit/VyDialogManager.h"
#include "ui/toolkit/VyTranslatedText.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <algorithm>

namespace {

constexpr int kPresetNameColumnWidth = 250;
// Together with the 250 of the name column this makes 395, which fits the 400 given to the header
// at the start.
constexpr int kPresetVersionColumnWidth = 145;
constexpr int kPresetButtonWidth = 80;
constexpr int kPresetButtonStripHeight = 24;
constexpr int kPresetGap = 10;

} // namespace

VyPresetsDialog::VyPresetsDialog()
    : VyJuceDialogComponent(0),
      table_(std::make_unique<juce::TableListBox>("Presets Table", this)),
      addButton_(std::make_unique<juce::TextButton>(TranslatedText(L"Add"))),
      editButton_(std::make_unique<juce::TextButton>(TranslatedText(L"Edit"))),
      exitButton_(std::make_unique<juce::TextButton>(TranslatedText(L"Exit")))
{
    juce::TableHeaderComponent& header = table_->getHeader();
    // Fixed widths (minimum and maximum alike) and JUCE's default flags: sortable by a header click.
    header.addColumn(TranslatedText(L"Name"), VyPresetsDialogModel::kNameColumnId, kPresetNameColumnWidth,
                     kPresetNameColumnWidth, kPresetNameColumnWidth);
    header.addColumn(TranslatedText(L"Version"), VyPresetsDialogModel::kVersionColumnId,
                     kPresetVersionColumnWidth, kPresetVersionColumnWidth, kPresetVersionColumnWidth);
    // With equal minimum and maximum widths the columns have no room to stretch.
    header.setStretchToFitActive(true);
    table_->setBounds(5, 5, 400, 250);
    header.setSize(400, 22);
    addAndMakeVisible(*table_);
    for (juce::TextButton* button : {addButton_.get(), editButton_.get(), exitButton_.get()}) {
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    // Setting the size makes JUCE call resized(), which uses the table and all three buttons, so
    // they must exist by now. It also replaces the table bounds given above.
    setSize(420, 300);
    Reload();
    // Nothing is selected yet, so this gives the buttons their starting state.
    UpdateButtons(0);
}

VyPresetsDialog::~VyPresetsDialog() = default;

void VyPresetsDialog::Reload()
{
    model_.LoadRows();
    table_->updateContent();
    // The repaint matters when the number of rows stays the same but their contents differ.
    table_->repaint();
}

void VyPresetsDialog::UpdateButtons(int lastSelectedRow)
{
    // getSelectedRow(0) is the first selected row, or -1 with no selection, so the model has to
    // cope with -1.
    const VyPresetsDialogModel::ButtonStates states =
        model_.GetButtonStates(lastSelectedRow, table_->getSelectedRow(0));
    addButton_->setEnabled(states.add);
    editButton_->setEnabled(states.edit);
}

int VyPresetsDialog::getNumRows()
{
    return model_.GetNumRows();
}

void VyPresetsDialog::paintRowBackground(juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected) {
        juce::Colour colour = findColour(ZelLookAndFeel::SelectedRowColourId);
        // The argument true also counts focus held by a child, such as the table. Without focus
        // the selected row is drawn at 60 percent of its saturation.
        if (!hasKeyboardFocus(true))
            colour = colour.withMultipliedSaturation(0.6f);
        g.fillAll(colour);
    } else {
        // Rows count from 0, so the first takes the even colour and the second the odd one.
        g.fillAll(findColour(row % 2 != 0 ? ZelLookAndFeel::OddRowColourId : ZelLookAndFeel::EvenRowColourId));
    }
}

void VyPresetsDialog::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    const VyPresetsDialogModel::Row* preset = model_.GetRow(row);
    // A row the model doesn't have keeps its plain background.
    if (preset == nullptr)
        return;
    g.setColour(findColour(ZelLookAndFeel::DefaultTextColourId));
    if (columnId == VyPresetsDialogModel::kNameColumnId)
        g.drawText(preset->name, 3, 0, width - 4, height, juce::Justification::centredLeft, true);
    else if (columnId == VyPresetsDialogModel::kVersionColumnId)
        g.drawText(juce::String(preset->version), 0, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void VyPresetsDialog::backgroundClicked(const juce::MouseEvent&)
{
    // JUCE answers the deselection with selectedRowsChanged, which updates the buttons.
    table_->deselectAllRows();
}

void VyPresetsDialog::sortOrderChanged(int columnId, bool forwards)
{
    model_.Sort(columnId, forwards);
    table_->updateContent();
}

void VyPresetsDialog::selectedRowsChanged(int lastSelectedRow)
{
    UpdateButtons(lastSelectedRow);
}

void VyPresetsDialog::buttonClicked(juce::Button* button)
{
    if (button == exitButton_.get()) {
        // Without a dialog manager there is no dialog to end, and the click does nothing.
        if (VyDialogManager* manager = GetDialogManager())
            manager->EndDialog(0);
        return;
    }
    // Buttons that don't belong to this class, such as those of the base class, are left to the
    // base.
    if (button != editButton_.get() && button != addButton_.get()) {
        VyJuceDialogComponent::buttonClicked(button);
        return;
    }
    // May be -1, which is passed on unchecked here; the model decides what it means.
    const int row = table_->getSelectedRow(0);
    if (button == editButton_.get())
        model_.EditRow(row);
    else
        model_.AddRow(row);
    table_->updateContent();
    table_->repaint();
    // The reloaded row under the selection may have changed its kind (an added preset is the
    // server's now).
    UpdateButtons(table_->getLastRowSelected());
}

void VyPresetsDialog::resized()
{
    // Child bounds are relative to this component, so its own position is taken off the content
    // area.
    juce::Rectangle<int> area = GetContentArea() - getPosition();
    // Each cut is capped at what is left, so a very small dialog gives empty areas and not
    // negative ones. A content area 300 high yields 24 for the strip, 10 for the gap and 266 for
    // the table.
    juce::Rectangle<int> strip = area.removeFromBottom(std::min(kPresetButtonStripHeight, area.getHeight()));
    area.removeFromBottom(std::min(kPresetGap, area.getHeight()));
    table_->setBounds(area);
    // Placed from the right edge inwards, which is why Exit comes first. In a strip 420 wide, Exit
    // covers 340 to 420, Edit 250 to 330 and Add 160 to 240.
    for (juce::TextButton* button : {exitButton_.get(), editButton_.get(), addButton_.get()}) {
        button->setBounds(strip.removeFromRight(std::min(kPresetButtonWidth, strip.getWidth())));
        strip.removeFromRight(std::min(kPresetGap, strip.getWidth()));
    }
    VyJuceDialogComponent::resized();
}
