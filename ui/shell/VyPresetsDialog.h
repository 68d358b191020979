#pragma once
// The modal dialog that lists the server's and the host's PDF export presets.

#include "ui/shell/VyPresetsDialogModel.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

#include <memory>

/**
    The PDF presets dialog (420 x 300, no standard buttons): a table of the presets with their
    versions (VyPresetsDialogModel reads and orders them) and the buttons "Add" (send a host-only
    preset to the server), "Edit" (edit a server preset in the host's editor and send it back) and
    "Exit" (end the run with 0). Both action buttons reload the list. The rows are read at
    construction. Made, run and destroyed by the presets menu action; message thread only; not
    copyable.
*/
class VyPresetsDialog : public VyJuceDialogComponent, public juce::TableListBoxModel
{
public:
    VyPresetsDialog();
    ~VyPresetsDialog() override;

    /** Reads the rows again and refreshes the table. */
    void Reload();
    /** Enables Add and Edit for the selection; the row is the last selected one. */
    void UpdateButtons(int lastSelectedRow);

    const VyPresetsDialogModel& GetModel() const { return model_; }
    juce::TableListBox& GetTable() { return *table_; }
    juce::TextButton& GetAddButton() { return *addButton_; }
    juce::TextButton& GetEditButton() { return *editButton_; }
    juce::TextButton& GetExitButton() { return *exitButton_; }

    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void backgroundClicked(const juce::MouseEvent& event) override;
    void sortOrderChanged(int columnId, bool forwards) override;
    void selectedRowsChanged(int lastSelectedRow) override;

    void buttonClicked(juce::Button* button) override;
    void resized() override;

private:
    // Declared before the components, so that the buttons and the table go before the rows.
    VyPresetsDialogModel model_;
    std::unique_ptr<juce::TableListBox> table_;
    std::unique_ptr<juce::TextButton> addButton_;
    std::unique_ptr<juce::TextButton> editButton_;
    std::unique_ptr<juce::TextButton> exitButton_;

    JUCE_DECLARE_NON_COPYABLE(VyPresetsDialog)
};
