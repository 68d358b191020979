#pragma once
// The dialog "Images not in DAM:": per linked image, insert it into the asset store, ignore it or
// leave it for the next time.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "ui/dam/ZelBinariesToDAM.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

/**
    One table row per image: its file name, its page, the choice (a ToggleButtonGroupComp: Insert,
    Ignore, Nothing) and the binary type of the import (a ComboBoxCustomComp). "Set all types to:"
    gives every row the chosen type; "Batch choice" (and a right-button press on a row's choice or
    type) gives every row one choice. 520 x 380, no standard buttons: its own "Ok" validates and
    ends the run with 1, "Cancel" ends it with 0.

    The dialog works on its own copy of the records, which the caller reads back with GetRecords.
    A mandatory image must be inserted: its choice is 1 from construction on, its choice cell is
    disabled and the batch choices keep it at 1. Message thread only; not copyable.
*/
class InsertImagesDialogComp : public VyJuceDialogComponent,
                               public juce::TableListBoxModel,
                               public juce::TableHeaderComponent::Listener,
                               public juce::ComboBox::Listener
{
public:
    enum ColumnIds
    {
        kFileNameColumn = 1,
        kPageColumn = 2,
        kChoiceColumn = 3,
        kBinaryTypeColumn = 4
    };

    /** The message of a mandatory image that is not being inserted ("{}": the file name). */
    static constexpr const wchar_t* kMandatoryMessage = L"The exchange file name '{}' is mandatory and not being inserted.";

    explicit InsertImagesDialogComp(const std::vector<ZelBinariesToDAM>& records);

    /** The translated message with the file name in place of its first "{}" (a translation without
        one is shown as it is). */
    static juce::String MessageWithFileName(const wchar_t* message, const std::wstring& fileName);
    ~InsertImagesDialogComp() override;

    InsertImagesDialogComp(const InsertImagesDialogComp&) = delete;
    InsertImagesDialogComp& operator=(const InsertImagesDialogComp&) = delete;

    /** The row's choice (1 insert, -1 ignore, 0 nothing); 0 for a row out of range. */
    int GetChoice(int row) const;
    /** Sets a row's choice; a mandatory row stays at 1, a row out of range is ignored. */
    void SetChoice(int row, int choice);
    /** Sets a row's binary type; a row out of range is ignored. */
    void SetBinaryType(int row, int binaryType);
    /** The records with the user's choices and types. */
    const std::vector<ZelBinariesToDAM>& GetRecords() const { return records_; }
    juce::TableListBox& GetTable() { return table_; }

    /** Offers "insert all", "ignore all" and "none all" in a popup menu and gives every row the
        chosen choice (mandatory rows keep 1); dismissing the menu changes nothing. */
    void BatchChoice();
    /** The first mandatory row not being inserted, else the first row to insert without a listed
        binary type, is selected and reported in a warning box: false. True when all rows pass. */
    bool Validate() override;

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void comboBoxChanged(juce::ComboBox* combo) override;

    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int column, bool selected, juce::Component* existing) override;
    void backgroundClicked(const juce::MouseEvent& event) override;

    void tableColumnsChanged(juce::TableHeaderComponent* header) override;
    void tableColumnsResized(juce::TableHeaderComponent* header) override;
    void tableSortOrderChanged(juce::TableHeaderComponent* header) override;

private:
    bool IsRow(int row) const;
    void RefreshRows();

    juce::Label titleLabel_;
    juce::TextButton batchButton_;
    juce::Label typeLabel_;
    juce::ComboBox applyTypeCombo_;
    juce::TableListBox table_;
    juce::TextButton cancelButton_;
    juce::TextButton okButton_;
    int rowCount_ = 0;
    std::vector<ZelBinariesToDAM> records_;
};
