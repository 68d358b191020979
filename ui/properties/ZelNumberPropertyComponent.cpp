/*
 * Builds the body of a number editor and moves text between its fields and the property. MakeBody
 * creates the wrapper, whose constructor gets its filters and starting text from the owner's
 * virtual hooks. Return or loss of focus leads to Commit, which writes through WriteValue or
 * WriteSecondValue. The accepted text is the baseline for IsModified and moves only in
 * AcceptValue, so a committed edit still counts as modified until it is accepted.
 */
#include "ui/properties/ZelNumberPropertyComponent.h"

#include "ui/properties/detail/EditorWidgets.h"

using zel::properties::detail::ToJuce;
using zel::properties::detail::ToWide;

namespace
{
constexpr int kNumberKinds = 4;

void PrepareField(juce::TextEditor& field, juce::TextEditor::InputFilter* filter, juce::TextEditor::Listener* listener)
{
    zel::properties::detail::HideOutline(field);
    // The flag hands the filter to the field, which deletes it; two fields must therefore not
    // share one filter object.
    field.setInputFilter(filter, true);
    field.addListener(listener);
}
} // namespace

ZelNumberPropertyComponent::InternalWrapperComponent::InternalWrapperComponent(ZelNumberPropertyComponent& owner,
                                                                               bool filterMode)
    : owner_(owner)
{
    PrepareField(first_, owner.MakeInputFilter(), this);
    first_.setText(owner.GetShownText(), juce::dontSendNotification);
    first_.setEnabled(owner.GetProperty().IsEditable());
    addAndMakeVisible(first_);
    if (filterMode)
    {
        second_ = std::make_unique<juce::TextEditor>();
        PrepareField(*second_, owner.MakeInputFilter(), this);
        second_->setEnabled(owner.GetProperty().IsEditable());
        addAndMakeVisible(*second_);
        // The operator component receives plain pointers to both fields. It is declared after
        // them, so it is destroyed before they are.
        operator_ = std::make_unique<ZelOperatorFilterComponent>(kNumberKinds, &first_, second_.get());
        addAndMakeVisible(*operator_);
    }
    // Takes the starting text as the baseline, so a new body reports no modification.
    AcceptValue();
}

ZelNumberPropertyComponent::InternalWrapperComponent::~InternalWrapperComponent()
{
    first_.removeListener(this);
    if (second_ != nullptr)
        second_->removeListener(this);
}

void ZelNumberPropertyComponent::InternalWrapperComponent::ApplyToProperty()
{
    owner_.WriteValue(first_.getText());
}

bool ZelNumberPropertyComponent::InternalWrapperComponent::IsModified() const
{
    return ToWide(first_.getText()) != acceptedText_;
}

void ZelNumberPropertyComponent::InternalWrapperComponent::AcceptValue()
{
    acceptedText_ = ToWide(first_.getText());
    revertText_ = acceptedText_;
}

void ZelNumberPropertyComponent::InternalWrapperComponent::RevertValue()
{
    first_.setText(ToJuce(revertText_), juce::dontSendNotification);
    AcceptValue();
}

void ZelNumberPropertyComponent::InternalWrapperComponent::SetValueText(const std::wstring& value,
                                                                        const std::wstring& secondValue)
{
    // The text is set silently, so the property has to be written here; nothing else would pass
    // the new value on.
    first_.setText(ToJuce(value), juce::dontSendNotification);
    owner_.WriteValue(first_.getText());
    if (second_ != nullptr)
    {
        second_->setText(ToJuce(secondValue), juce::dontSendNotification);
        owner_.WriteSecondValue(second_->getText());
    }
    AcceptValue();
}

void ZelNumberPropertyComponent::InternalWrapperComponent::resized()
{
    first_.setBounds(getLocalBounds());
    if (operator_ != nullptr)
        operator_->LayOut();
}

void ZelNumberPropertyComponent::InternalWrapperComponent::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    Commit(editor);
}

void ZelNumberPropertyComponent::InternalWrapperComponent::textEditorFocusLost(juce::TextEditor& editor)
{
    Commit(editor);
}

// With "5" accepted, typing "7" and pressing Return writes 7 and notifies, yet RevertValue would
// still bring back "5".
void ZelNumberPropertyComponent::InternalWrapperComponent::Commit(juce::TextEditor& editor)
{
    if (&editor == second_.get())
    {
        owner_.WriteSecondValue(editor.getText());
        return;
    }
    revertText_ = acceptedText_;
    owner_.WriteValue(first_.getText());
    owner_.NotifyValueChanged();
}

ZelNumberPropertyComponent::ZelNumberPropertyComponent(const ZelProperty& property)
    : ZelWrappedPropertyComponent(property)
{
}

ZelNumberPropertyComponent::~ZelNumberPropertyComponent() = default;

void ZelNumberPropertyComponent::MakeBody(bool filterMode)
{
    // The body's constructor calls pure virtual hooks, which resolve only once construction has
    // reached the subclass.
    SetBody(std::make_unique<InternalWrapperComponent>(*this, filterMode));
}

