/*
 * Moves text between a JUCE text field and the property held by the owning editor. Typing changes
 * only the field; Return or focus loss leads to Commit, which writes the property and notifies the
 * owner. Two remembered texts support this: the accepted one tells whether the field was modified,
 * and the revert one is what RevertValue puts back.
 */
#include "ui/properties/ZelTextPropertyComponent.h"

#include "common/VyTextUtils.h"
#include "ui/properties/detail/EditorWidgets.h"

using zel::properties::detail::ToJuce;
using zel::properties::detail::ToWide;

ZelTextPropertyComponent::InternalWrapperComponent::InternalWrapperComponent(ZelTextPropertyComponent& owner,
                                                                             bool filterMode)
    : owner_(owner), property_(owner.GetProperty())
{
    zel::properties::detail::HideOutline(editor_);
    editor_.addListener(this);
    if (!property_.IsInline())
    {
        editor_.setMultiLine(true, true);
        editor_.setReturnKeyStartsNewLine(true);
    }
    const std::wstring shown = property_.GetType() == ZelProperty::NarrowTextType
                                   ? Utf8ToUtf16(property_.GetDateValue())
                                   : property_.GetTextValue();
    editor_.setText(ToJuce(shown), juce::dontSendNotification);
    editor_.setEnabled(property_.IsEditable());
    addAndMakeVisible(editor_);
    if (filterMode)
    {
        // The operator component keeps a pointer to the field. It is declared after the field and
        // so destroyed before it.
        operator_ = std::make_unique<ZelOperatorFilterComponent>(1, &editor_, nullptr);
        addAndMakeVisible(*operator_);
    }
    // Read back from the field rather than from the property, so any change the field makes to the
    // text doesn't count as a user's edit.
    acceptedText_ = revertText_ = ToWide(editor_.getText());
}

ZelTextPropertyComponent::InternalWrapperComponent::~InternalWrapperComponent()
{
    editor_.removeListener(this);
}

void ZelTextPropertyComponent::InternalWrapperComponent::ApplyToProperty()
{
    if (property_.GetType() == ZelProperty::NarrowTextType)
        property_.SetDateValue(editor_.getText().toStdString());
    else
        property_.SetTextValue(ToWide(editor_.getText()));
}

bool ZelTextPropertyComponent::InternalWrapperComponent::IsModified() const
{
    return ToWide(editor_.getText()) != acceptedText_;
}

void ZelTextPropertyComponent::InternalWrapperComponent::AcceptValue()
{
    acceptedText_ = ToWide(editor_.getText());
    revertText_ = acceptedText_;
}

// Restores the field and both remembered texts, but doesn't write the property.
void ZelTextPropertyComponent::InternalWrapperComponent::RevertValue()
{
    editor_.setText(ToJuce(revertText_), juce::dontSendNotification);
    AcceptValue();
}

// Writes the property and accepts the text at once, without notifying the owner. The second value
// is ignored, as a text has only one.
void ZelTextPropertyComponent::InternalWrapperComponent::SetValueText(const std::wstring& value, const std::wstring&)
{
    editor_.setText(ToJuce(value), juce::dontSendNotification);
    ApplyToProperty();
    AcceptValue();
}

void ZelTextPropertyComponent::InternalWrapperComponent::resized()
{
    // The field takes the whole area first; LayOut then arranges the operator from those bounds.
    editor_.setBounds(getLocalBounds());
    if (operator_ != nullptr)
        operator_->LayOut();
}

void ZelTextPropertyComponent::InternalWrapperComponent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (property_.IsInline())
        Commit();
}

void ZelTextPropertyComponent::InternalWrapperComponent::textEditorFocusLost(juce::TextEditor&)
{
    Commit();
}

// Keeps the last accepted text for a revert before the new one is announced. With "a" accepted and
// "b" typed, the property gets "b" while revertText_ holds "a" and the field still counts as
// modified until AcceptValue. It runs for unchanged text too.
void ZelTextPropertyComponent::InternalWrapperComponent::Commit()
{
    revertText_ = acceptedText_;
    ApplyToProperty();
    owner_.NotifyValueChanged();
}

ZelTextPropertyComponent::ZelTextPropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelWrappedPropertyComponent(property)
{
    SetBody(std::make_unique<InternalWrapperComponent>(*this, filterMode));
}

ZelTextPropertyComponent::~ZelTextPropertyComponent() = default;

