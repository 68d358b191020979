/*
 * Edits a boolean property through a toggle whose state is measured against two remembered values.
 * A click writes the new state to the property and notifies the owner, while the accepted value
 * stays behind until AcceptValue brings it level. State set from code sends no notification, so it
 * does not pass through the click path.
 */
#include "ui/properties/ZelBooleanPropertyComponent.h"

#include <typeinfo>

#include "common/VyConversions.h"

namespace
{
constexpr int kBooleanKinds = 64;
} // namespace

ZelBooleanPropertyComponent::InternalWrapperComponent::InternalWrapperComponent(ZelBooleanPropertyComponent& owner,
                                                                               bool filterMode)
    : owner_(owner)
{
    toggle_.setToggleState(owner.GetProperty().GetBoolValue(), juce::dontSendNotification);
    toggle_.setEnabled(owner.GetProperty().IsEditable());
    toggle_.addListener(this);
    addAndMakeVisible(toggle_);
    if (filterMode)
    {
        // The operator component is handed the toggle's address; as the later member it is
        // destroyed first, so that pointer does not outlive the toggle.
        operator_ = std::make_unique<ZelOperatorFilterComponent>(kBooleanKinds, &toggle_, nullptr);
        addAndMakeVisible(*operator_);
    }
    // Takes the property's initial state as the baseline, so a new editor reports no modification.
    AcceptValue();
}

ZelBooleanPropertyComponent::InternalWrapperComponent::~InternalWrapperComponent()
{
    toggle_.removeListener(this);
}

void ZelBooleanPropertyComponent::InternalWrapperComponent::ApplyToProperty()
{
    owner_.GetProperty().SetBoolValue(toggle_.getToggleState());
}

bool ZelBooleanPropertyComponent::InternalWrapperComponent::IsModified() const
{
    return toggle_.getToggleState() != accepted_;
}

void ZelBooleanPropertyComponent::InternalWrapperComponent::AcceptValue()
{
    accepted_ = revert_ = toggle_.getToggleState();
}

void ZelBooleanPropertyComponent::InternalWrapperComponent::RevertValue()
{
    // Only the toggle and the remembered values go back; the property is not written here.
    toggle_.setToggleState(revert_, juce::dontSendNotification);
    AcceptValue();
}

void ZelBooleanPropertyComponent::InternalWrapperComponent::SetValueText(const std::wstring& value, const std::wstring&)
{
    if (value.empty())
    {
        toggle_.setToggleState(false, juce::dontSendNotification);
        owner_.GetProperty().SetBoolValue(false);
    }
    else
    {
        try
        {
            const int number = ParseIntForLocale(value, "C");
            // Other numbers are ignored like unreadable text: \"2\" parses but changes neither
            // toggle nor property.
            if (number == 0 || number == 1)
            {
                toggle_.setToggleState(number == 1, juce::dontSendNotification);
                owner_.GetProperty().SetBoolValue(number == 1);
            }
        }
        catch (const std::bad_cast&)
        {
            // not a boolean: the value stays
        }
    }
    // Runs for rejected text too, so whatever the toggle then shows becomes the accepted value.
    AcceptValue();
}

void ZelBooleanPropertyComponent::InternalWrapperComponent::resized()
{
    toggle_.setBounds(getLocalBounds());
    if (operator_ != nullptr)
        operator_->LayOut();
}

void ZelBooleanPropertyComponent::InternalWrapperComponent::buttonClicked(juce::Button*)
{
    // The accepted value still holds the state from before an unaccepted click: going from off to
    // on leaves off here for RevertValue.
    revert_ = accepted_;
    ApplyToProperty();
    owner_.NotifyValueChanged();
}

ZelBooleanPropertyComponent::ZelBooleanPropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelWrappedPropertyComponent(property)
{
    SetBody(std::make_unique<InternalWrapperComponent>(*this, filterMode));
}

ZelBooleanPropertyComponent::~ZelBooleanPropertyComponent() = default;

