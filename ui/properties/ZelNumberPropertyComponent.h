#pragma once
// The shared editor of integer and decimal properties.

#include <memory>
#include <string>

#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelWrappedPropertyComponent.h"

/**
    A number field with an input filter of its kind; in filter mode also a second field (the upper
    bound of "Between", written without notification) and an operator component of the number
    operators. Texts are read as the toolkit does: the leading number, 0 when there is none. The
    integer and decimal editors differ only in the filter and in the property fields they write.
    Message thread only.
*/
class ZelNumberPropertyComponent : public ZelWrappedPropertyComponent
{
public:
    /** The body: the value fields, the operator component and the accepted and revert texts. */
    class InternalWrapperComponent : public ZelPropertyBody, public juce::TextEditor::Listener
    {
    public:
        InternalWrapperComponent(ZelNumberPropertyComponent& owner, bool filterMode);
        ~InternalWrapperComponent() override;

        juce::TextEditor& GetFirstEditor() { return first_; }
        /** Null outside filter mode. */
        juce::TextEditor* GetSecondEditor() { return second_.get(); }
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
        void Commit(juce::TextEditor& editor);

        ZelNumberPropertyComponent& owner_;
        juce::TextEditor first_;
        std::unique_ptr<juce::TextEditor> second_;
        std::unique_ptr<ZelOperatorFilterComponent> operator_;
        std::wstring acceptedText_;
        std::wstring revertText_;
    };

    ~ZelNumberPropertyComponent() override;

    InternalWrapperComponent& GetBody() { return static_cast<InternalWrapperComponent&>(GetBodyBase()); }

protected:
    explicit ZelNumberPropertyComponent(const ZelProperty& property);
    /** Makes the body; called by the subclass's constructor, once its hooks are in place. */
    void MakeBody(bool filterMode);

    /** A new input filter of the editor's kind. */
    virtual juce::TextEditor::InputFilter* MakeInputFilter() const = 0;
    /** The property's value as the toolkit writes it. */
    virtual juce::String GetShownText() const = 0;
    virtual void WriteValue(const juce::String& text) = 0;
    virtual void WriteSecondValue(const juce::String& text) = 0;
};
