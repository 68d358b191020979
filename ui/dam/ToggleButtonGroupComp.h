#pragma once
// The choice cell of the images dialog: insert, ignore or leave one image.

#include <juce_gui_basics/juce_gui_basics.h>

class InsertImagesDialogComp;

/**
    Three toggles of one radio group, "Insert", "Ignore" and "Nothing" (on at construction), in a
    group frame. A click on a toggle sets the row's choice in the dialog (1, -1, 0); a right-button
    press anywhere on the component opens the dialog's batch choice. The table owns the component
    and reuses it for other rows. Message thread only; not copyable.
*/
class ToggleButtonGroupComp : public juce::Component, public juce::Button::Listener
{
public:
    explicit ToggleButtonGroupComp(InsertImagesDialogComp& dialog);
    ~ToggleButtonGroupComp() override;

    ToggleButtonGroupComp(const ToggleButtonGroupComp&) = delete;
    ToggleButtonGroupComp& operator=(const ToggleButtonGroupComp&) = delete;

    /** The cell the component shows from now on. */
    void SetRowAndColumn(int row, int column);
    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    /** Turns on the toggle of the choice (1 Insert, -1 Ignore, anything else Nothing) without
        telling the dialog. */
    void ShowChoice(int choice);
    /** The toggle of the choice (1 Insert, -1 Ignore, 0 Nothing); null for other values. */
    juce::ToggleButton* GetToggle(int choice);

    void buttonClicked(juce::Button* button) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    InsertImagesDialogComp& dialog_;
    juce::GroupComponent frame_;
    juce::ToggleButton insertToggle_;
    juce::ToggleButton ignoreToggle_;
    juce::ToggleButton nothingToggle_;
    int row_ = -1;
    int column_ = -1;
};
