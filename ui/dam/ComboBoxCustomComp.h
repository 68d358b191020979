#pragma once
// The binary-type cell of the images dialog: the file type one image is imported with.

#include <juce_gui_basics/juce_gui_basics.h>

class InsertImagesDialogComp;

/**
    A combo box "tagtypecombo" listing the binary file types (name, id). A change of selection sets
    the row's binary type in the dialog; a right-button press opens the dialog's batch choice. The
    table owns the component, reuses it for other rows and sets its selection each time. Message
    thread only; not copyable.
*/
class ComboBoxCustomComp : public juce::Component, public juce::ComboBox::Listener
{
public:
    explicit ComboBoxCustomComp(InsertImagesDialogComp& dialog);
    ~ComboBoxCustomComp() override;

    ComboBoxCustomComp(const ComboBoxCustomComp&) = delete;
    ComboBoxCustomComp& operator=(const ComboBoxCustomComp&) = delete;

    /** The cell the component shows from now on. */
    void SetRowAndColumn(int row, int column);
    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    /** Selects the type without telling the dialog; 0 (or an id not listed) selects nothing. */
    void ShowBinaryType(int binaryType);
    juce::ComboBox& GetComboBox() { return combo_; }

    void comboBoxChanged(juce::ComboBox* combo) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    InsertImagesDialogComp& dialog_;
    juce::ComboBox combo_;
    int row_ = -1;
    int column_ = -1;
};
