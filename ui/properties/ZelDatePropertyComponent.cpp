/*
 * Edits a date property through a date field, with texts as the common form: the property's text
 * is parsed into the field, and the field's date is formatted back for writing and comparing. A
 * date changed in the field is written to the property and then told to the owner, while the last
 * accepted text stays available for RevertValue.
 */
#include "ui/properties/ZelDatePropertyComponent.h"

#include "common/VyDateUtils.h"
#include "common/VyTextUtils.h"

namespace
{
constexpr int kDateKinds = 8;
} // namespace

ZelDatePropertyComponent::InternalWrapperComponent::InternalWrapperComponent(ZelDatePropertyComponent& owner,
                                                                            bool filterMode)
    : owner_(owner)
{
    field_.setWantsKeyboardFocus(true);
    ShowDate(owner.GetProperty().GetDateValue());
    field_.setEnabled(owner.GetProperty().IsEditable());
    field_.AddListener(this);
    addAndMakeVisible(field_);
    if (filterMode)
    {
        operator_ = std::make_unique<ZelOperatorFilterComponent>(kDateKinds, &field_, nullptr);
        addAndMakeVisible(*operator_);
    }
    // Reads the text back from the field, so a property text that does not parse is accepted as
    // empty and does not count as modified.
    AcceptValue();
}

ZelDatePropertyComponent::InternalWrapperComponent::~InternalWrapperComponent() = default;

std::string ZelDatePropertyComponent::InternalWrapperComponent::GetShownText() const
{
    const juce::Time date = field_.GetDate();
    // Zero milliseconds is what a default juce::Time holds, and it stands for the empty field.
    if (date.toMilliseconds() == 0)
        return {};
    // juce::Time counts months from 0, so January arrives as 0 and is passed on as 1.
    return FormatIsoDate(date.getYear(), date.getMonth() + 1, date.getDayOfMonth());
}

void ZelDatePropertyComponent::InternalWrapperComponent::ShowDate(const std::string& text)
{
    // The parsed value is in seconds and juce::Time takes milliseconds: 86400 becomes 86400000.
    field_.SetDate(juce::Time(ParseDate(text, true) * 1000));
}

void ZelDatePropertyComponent::InternalWrapperComponent::ApplyToProperty()
{
    owner_.GetProperty().SetDateValue(GetShownText());
}

bool ZelDatePropertyComponent::InternalWrapperComponent::IsModified() const
{
    return GetShownText() != acceptedText_;
}

void ZelDatePropertyComponent::InternalWrapperComponent::AcceptValue()
{
    acceptedText_ = revertText_ = GetShownText();
}

void ZelDatePropertyComponent::InternalWrapperComponent::RevertValue()
{
    ShowDate(revertText_);
    AcceptValue();
}

void ZelDatePropertyComponent::InternalWrapperComponent::SetValueText(const std::wstring& value, const std::wstring&)
{
    if (value.empty())
    {
        field_.SetDate(juce::Time());
    }
    else
    {
        ShowDate(Utf16ToUtf8Lossy(value));
        ApplyToProperty();
    }
    AcceptValue();
}

void ZelDatePropertyComponent::InternalWrapperComponent::resized()
{
    field_.setBounds(getLocalBounds());
    if (operator_ != nullptr)
        operator_->LayOut();
}

void ZelDatePropertyComponent::InternalWrapperComponent::DateChanged(VyJuceDateComponent*)
{
    // Points the way back at the accepted text, so RevertValue undoes the new date.
    revertText_ = acceptedText_;
    ApplyToProperty();
    owner_.NotifyValueChanged();
}

ZelDatePropertyComponent::ZelDatePropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelWrappedPropertyComponent(property)
{
    SetBody(std::make_unique<InternalWrapperComponent>(*this, filterMode));
}

ZelDatePropertyComponent::~ZelDatePropertyComponent() = default;
