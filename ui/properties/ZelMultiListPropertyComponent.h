#pragma once
// The editor of multi-choice list properties (type 10).

#include <memory>
#include <string>

#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelWrappedPropertyComponent.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/ZelCheckListBoxModel.h"
#include "ui/toolkit/ZelListBox.h"

/**
    A read-only text of the chosen entries of the server list with the property's list id and a
    "..." button that opens a dialog of check boxes. The value is the ids joined by ","; parts that
    are empty, not numbers or not in the list show nothing but stay in the value. The accepted value
    serves as the revert value. Message thread only.
*/
class ZelMultiListPropertyComponent : public ZelWrappedPropertyComponent
{
public:
    /** The dialog: the list's entries (non-empty text, id not 0) with check boxes, "Select All" and
        "Deselect All"; OK gives the checked ids in row order joined by ",". 395 x 285. */
    class InternalMultiListDialog : public VyJuceDialogComponent
    {
    public:
        InternalMultiListDialog(int listId, const std::wstring& value);
        ~InternalMultiListDialog() override;

        /** The checked ids, set when OK passes. */
        const std::wstring& GetResult() const { return result_; }
        ZelCheckListBoxModel& GetModel() { return model_; }
        ZelListBox& GetListBox() { return *listBox_; }

        bool Validate() override;
        void resized() override;
        void buttonClicked(juce::Button* button) override;

    private:
        void CheckAll(bool checked);

        ZelCheckListBoxModel model_;
        std::unique_ptr<ZelListBox> listBox_;
        juce::TextButton selectAll_;
        juce::TextButton deselectAll_;
        std::wstring result_;
    };

    /** The body: the text of the choices, the "..." button and the value and accepted value. */
    class InternalWrapperComponent : public ZelPropertyBody, public juce::Button::Listener
    {
    public:
        InternalWrapperComponent(ZelMultiListPropertyComponent& owner, bool filterMode);
        ~InternalWrapperComponent() override;

        juce::TextEditor& GetEditor() { return editor_; }
        juce::TextButton& GetChooseButton() { return chooseButton_; }
        ZelOperatorFilterComponent* GetOperator() override { return operator_.get(); }
        const std::wstring& GetValue() const { return value_; }

        void ApplyToProperty() override;
        bool IsModified() const override;
        void AcceptValue() override;
        void RevertValue() override;
        void SetValueText(const std::wstring& value, const std::wstring& secondValue) override;

        void resized() override;
        /** "...": runs the dialog; on OK the dialog's result becomes the value and is told. */
        void buttonClicked(juce::Button* button) override;

    private:
        void ShowValue();

        juce::TextEditor editor_;
        std::unique_ptr<ZelOperatorFilterComponent> operator_;
        juce::TextButton chooseButton_;
        ZelMultiListPropertyComponent& owner_;
        std::wstring value_;
        std::wstring accepted_;
    };

    ZelMultiListPropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelMultiListPropertyComponent() override;

    InternalWrapperComponent& GetBody() { return static_cast<InternalWrapperComponent&>(GetBodyBase()); }

    /** The texts of the value's ids that the list holds, joined by ",". */
    static std::wstring GetDisplayText(int listId, const std::wstring& value);
};
