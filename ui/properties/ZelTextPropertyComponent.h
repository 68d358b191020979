#pragma once
// The editor of text properties (types 1 and 9).

#include <memory>
#include <string>

#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelWrappedPropertyComponent.h"

/**
    A text field: one line for an inline property (committed on Return and on focus loss), several
    lines with word wrap otherwise (Return starts a new line; committed on focus loss only). Type 9
    is shown and written as UTF-8. In filter mode an operator component of the text operators sits
    left of the field. Message thread only.
*/
class ZelTextPropertyComponent : public ZelWrappedPropertyComponent
{
public:
    /** The body: the text field, the operator component and the accepted and revert texts. */
    class InternalWrapperComponent : public ZelPropertyBody, public juce::TextEditor::Listener
    {
    public:
        InternalWrapperComponent(ZelTextPropertyComponent& owner, bool filterMode);
        ~InternalWrapperComponent() override;

        juce::TextEditor& GetEditor() { return editor_; }
        ZelOperatorFilterComponent* GetOperator() override { return operator_.get(); }

        void ApplyToProperty() override;
        bool IsModified() const override;
        void AcceptValue() override;
        void RevertValue() override;
        void SetValueText(const std::wstring& value, const std::wstring& secondValue) override;

        void resized() override;
        void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
        void textEditorFocusLost(juce::TextEditor& editor) override;

    private:
        void Commit();

        juce::TextEditor editor_;
        std::unique_ptr<ZelOperatorFilterComponent> operator_;
        ZelTextPropertyComponent& owner_;
        ZelProperty& property_;
        std::wstring acceptedText_;
        std::wstring revertText_;
    };

    ZelTextPropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelTextPropertyComponent() override;

    InternalWrapperComponent& GetBody() { return static_cast<InternalWrapperComponent&>(GetBodyBase()); }
};
