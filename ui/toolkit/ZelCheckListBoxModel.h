#pragma once
// A list model with a real check box in every row.

#include "ui/toolkit/VySimpleListBoxModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    A VySimpleListBoxModel (ticks and highlighting on) whose rows are components: a check box and
    the entry's text. Clicking a row selects it by the modifier keys and gives the focus back to the
    list box; clicking its check box also flips the entry's flag and then tells the listeners
    (RowCheckChanged), which read the new state. The check boxes never take the focus, so the space
    bar and the arrows stay with the list box. The owner must call SetParentComponent before the
    list box shows rows. Message thread only.
*/
class ZelCheckListBoxModel : public VySimpleListBoxModel
{
public:
    class InternalCheckWrapper;

    /** The check box of one row. */
    class InternalToggleButtonWrapper : public juce::ToggleButton
    {
    public:
        explicit InternalToggleButtonWrapper(InternalCheckWrapper& owner);
        ~InternalToggleButtonWrapper() override;

        void mouseDown(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;

    private:
        InternalCheckWrapper& owner_;
    };

    /** The component of one row: the check box and the entry's text. */
    class InternalCheckWrapper : public juce::Component, public juce::Button::Listener
    {
    public:
        InternalCheckWrapper(ZelCheckListBoxModel& model, int row);
        ~InternalCheckWrapper() override;

        /** Shows the row: its number and its entry's flag (no notification). */
        void Update(int row);
        int GetRow() const { return row_; }
        InternalToggleButtonWrapper& GetCheckBox() { return *checkBox_; }

        /** Selects the row by the event's modifier keys and tells the model. */
        void SelectRow(const juce::MouseEvent& event);
        /** Gives the keyboard focus to the list box. */
        void FocusListBox();

        void mouseDown(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        void paint(juce::Graphics& g) override;
        void resized() override;
        void buttonClicked(juce::Button* button) override;

    private:
        std::unique_ptr<InternalToggleButtonWrapper> checkBox_;
        ZelCheckListBoxModel& model_;
        int row_;
    };

    ZelCheckListBoxModel();
    ~ZelCheckListBoxModel() override;

    /** The row background only; the row component draws the rest. */
    void paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow(int rowNumber, bool isRowSelected,
                                            juce::Component* existingComponentToUpdate) override;
};
